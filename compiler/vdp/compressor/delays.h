#pragma once
#include <array>

#include "compiler/vdp/compressor/write_spacing.h"
#include "compiler/vdp/compressor/z80_ops.h"
#include "render/bitmap.h"

namespace delay_table {
// The shortest sequence that takes at least n cycles, for n = 1 to 21, without touching what the program keeps.
struct Delay {
  std::array<z80::Insn, 4> insns;
  int n_insns;
  int cycles;
};

inline constexpr std::array<Delay, longest_delay + 1> delays = {{
    {{}, 0, 0},
    {{z80::nop}, 1, 4},
    {{z80::nop}, 1, 4},
    {{z80::nop}, 1, 4},
    {{z80::nop}, 1, 4},
    {{z80::cp_hl}, 1, 7},
    {{z80::cp_hl}, 1, 7},
    {{z80::cp_hl}, 1, 7},
    {{z80::nop, z80::nop}, 2, 8},
    {{z80::cp_a, z80::ret_nz}, 2, 9},
    {{z80::inc_ix}, 1, 10},
    {{z80::cp_hl, z80::nop}, 2, 11},
    {{z80::inc_bc, z80::dec_bc}, 2, 12},
    {{z80::nop, z80::cp_a, z80::ret_nz}, 3, 13},
    {{z80::cp_hl, z80::cp_hl}, 2, 14},
    {{z80::add_ix_ix}, 1, 15},
    {{z80::inc_bc, z80::dec_bc, z80::nop}, 3, 16},
    {{z80::cp_hl, z80::cp_hl, z80::nop}, 3, 18},
    {{z80::cp_hl, z80::cp_hl, z80::nop}, 3, 18},
    {{z80::cp_hl, z80::inc_bc, z80::dec_bc}, 3, 19},
    {{z80::inc_bc, z80::dec_bc, z80::nop, z80::nop}, 4, 20},
    {{z80::push_bc, z80::pop_bc}, 2, 21},
}};
static_assert(delays[longest_delay].cycles == longest_delay, "the longest delay wastes nothing");

// Each sequence takes the cycles its row says, and at least the cycles it is for.
constexpr bool delays_add_up() {
  for (std::size_t n = 0; n < delays.size(); ++n) {
    int cycles = 0;
    for (int k = 0; k < delays[n].n_insns; ++k) cycles += delays[n].insns[static_cast<std::size_t>(k)].cycles;
    if (cycles != delays[n].cycles || cycles < static_cast<int>(n)) return false;
  }
  return true;
}
static_assert(delays_add_up());

// The same sequences as code, so that a delay goes out in one copy.
struct DelayCode {
  std::array<Byte, 4> bytes;
  int n_bytes;
  int cycles;
};
inline constexpr std::array<DelayCode, longest_delay + 1> delay_code = [] {
  std::array<DelayCode, longest_delay + 1> code{};
  for (std::size_t n = 0; n < delays.size(); ++n) {
    code[n].cycles = delays[n].cycles;
    for (int k = 0; k < delays[n].n_insns; ++k) {
      const z80::Insn& insn = delays[n].insns[static_cast<std::size_t>(k)];
      code[n].bytes[static_cast<std::size_t>(code[n].n_bytes++)] = insn.op1;
      if (insn.size == 2) code[n].bytes[static_cast<std::size_t>(code[n].n_bytes++)] = insn.op2;
    }
  }
  return code;
}();

// Surplus cycles of the delay for n cycles, n at most longest_delay.
constexpr int surplus(int n) { return n <= 0 ? 0 : delays[static_cast<std::size_t>(n)].cycles - n; }
}  // namespace delay_table
