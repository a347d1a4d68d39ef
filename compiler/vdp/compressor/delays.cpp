#include <array>
#include <string>

#include "compiler/vdp/compressor/compressor_error.h"
#include "compiler/vdp/compressor/write_spacing.h"
#include "compiler/vdp/compressor/z80_emitter.h"
#include "compiler/vdp/compressor/z80_ops.h"

namespace {
// The shortest sequence that takes at least n cycles, for n = 1 to 21, without touching what the program keeps.
struct Delay {
  std::array<z80::Insn, 4> insns;
  int n_insns;
  int cycles;
};

using namespace z80;
constexpr std::array<Delay, longest_delay + 1> delays = {{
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
static_assert(delays[longest_delay].cycles == longest_delay, "the longest delay wastes nothing");
}  // namespace

int wasted_delay(int n) {
  if (n <= 0) return 0;
  if (n > longest_delay) throw CompressorError("never need to delay " + std::to_string(n) + " cycles");
  return delays[n].cycles - n;
}

void Z80Emitter::z80_delay(int n) {
  if (n <= 0) return;
  if (n > longest_delay) throw CompressorError("don't know how to delay " + std::to_string(n) + " cycles");
  const Delay& delay = delays[n];
  const int start = n_opcodes_;
  for (int k = 0; k < delay.n_insns; ++k) emit(delay.insns[k]);
  n_opcodes_delay_ = n_opcodes_ - start;
  n_cycles_delay_reqd_ = n;
  n_cycles_delay_actual_ = delay.cycles;
}

void Z80Emitter::z80_undelay() {
  n_opcodes_ -= n_opcodes_delay_;
  n_cycles_ -= n_cycles_delay_actual_;
  end_delay_record();
}
