#include <array>
#include <cstdio>
#include <cstdlib>

#include "compiler/vdp/compressor/vdp_compressor.h"
#include "compiler/vdp/compressor/z80_ops.h"

namespace {
// The shortest sequence that takes at least n cycles, for n = 1 to 21, without touching what the program keeps.
struct Delay {
  std::array<z80::Insn, 4> insns;
  int n_insns;
  int cycles;
};

using namespace z80;
const std::array<Delay, 22> delays = {{
    {{}, 0, 0},
    {{nop}, 1, 4},
    {{nop}, 1, 4},
    {{nop}, 1, 4},
    {{nop}, 1, 4},
    {{cp_hl}, 1, 7},
    {{cp_hl}, 1, 7},
    {{cp_hl}, 1, 7},
    {{nop, nop}, 2, 8},
    {{cp_a, ret_nz}, 2, 9},
    {{inc_ix}, 1, 10},
    {{cp_hl, nop}, 2, 11},
    {{inc_bc, dec_bc}, 2, 12},
    {{nop, cp_a, ret_nz}, 3, 13},
    {{cp_hl, cp_hl}, 2, 14},
    {{add_ix_ix}, 1, 15},
    {{inc_bc, dec_bc, nop}, 3, 16},
    {{cp_hl, cp_hl, nop}, 3, 18},
    {{cp_hl, cp_hl, nop}, 3, 18},
    {{cp_hl, inc_bc, dec_bc}, 3, 19},
    {{inc_bc, dec_bc, nop, nop}, 4, 20},
    {{push_bc, pop_bc}, 2, 21},
}};
constexpr int longest_delay = 21;
}  // namespace

int wasted_delay(int n) {
  if (n <= 0) return 0;
  if (n > longest_delay) {
    std::fprintf(stderr, "velmora: never need to delay %d cycles\n", n);
    std::exit(2);
  }
  return delays[n].cycles - n;
}

void VdpCompressor::z80_delay(int n) {
  if (n <= 0) return;
  if (n > longest_delay) {
    std::fprintf(stderr, "velmora: don't know how to delay %d cycles\n", n);
    std::exit(2);
  }
  const Delay& delay = delays[n];
  const int start = n_opcodes;
  for (int k = 0; k < delay.n_insns; ++k) emit(delay.insns[k]);
  n_opcodes_delay = n_opcodes - start;
  n_cycles_delay_reqd = n;
  n_cycles_delay_actual = delay.cycles;
}

void VdpCompressor::z80_undelay() {
  n_opcodes -= n_opcodes_delay;
  n_cycles -= n_cycles_delay_actual;
  n_opcodes_delay = n_cycles_delay_reqd = n_cycles_delay_actual = 0;
}
