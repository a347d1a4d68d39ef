#pragma once
#include <array>

#include "base/byte.h"
#include "chip/machine.h"
#include "compressor/write_spacing.h"
#include "compressor/z80_ops.h"

namespace delay_table {
// A sequence that takes at least n cycles, for n = 1 to 21, without touching what the program keeps.
struct Delay {
  std::array<z80::Insn, 4> insns;
  int n_insns;
};
using Delays = std::array<Delay, longest_delay + 1>;

// On a Z80 without waits: the table the frames were always made with.
inline constexpr Delays plain = {{
    {{}, 0},
    {{z80::nop}, 1},
    {{z80::nop}, 1},
    {{z80::nop}, 1},
    {{z80::nop}, 1},
    {{z80::cp_hl}, 1},
    {{z80::cp_hl}, 1},
    {{z80::cp_hl}, 1},
    {{z80::nop, z80::nop}, 2},
    {{z80::cp_a, z80::ret_nz}, 2},
    {{z80::inc_ix}, 1},
    {{z80::cp_hl, z80::nop}, 2},
    {{z80::inc_bc, z80::dec_bc}, 2},
    {{z80::nop, z80::cp_a, z80::ret_nz}, 3},
    {{z80::cp_hl, z80::cp_hl}, 2},
    {{z80::add_ix_ix}, 1},
    {{z80::inc_bc, z80::dec_bc, z80::nop}, 3},
    {{z80::cp_hl, z80::cp_hl, z80::nop}, 3},
    {{z80::cp_hl, z80::cp_hl, z80::nop}, 3},
    {{z80::cp_hl, z80::inc_bc, z80::dec_bc}, 3},
    {{z80::inc_bc, z80::dec_bc, z80::nop, z80::nop}, 4},
    {{z80::push_bc, z80::pop_bc}, 2},
}};

// On a machine that waits on fetches every instruction takes longer, so other sequences fit: the one wasting the
// fewest cycles, then the shortest, of up to two pieces. A piece keeps what the program keeps: RET NZ only right
// after CP A has set Z, BC and its stack slot given back.
struct Piece {
  std::array<z80::Insn, 2> insns;
  int n_insns;
};
inline constexpr std::array<Piece, 8> pieces = {{
    {{z80::nop}, 1},
    {{z80::cp_hl}, 1},
    {{z80::cp_a, z80::ret_nz}, 2},
    {{z80::inc_ix}, 1},
    {{z80::add_ix_ix}, 1},
    {{z80::inc_bc, z80::dec_bc}, 2},
    {{z80::push_bc, z80::pop_bc}, 2},
    {{}, 0},  // nothing, so that one piece alone is a choice
}};

constexpr int cycles_of(const Delay& d, int m1_wait) {
  int cycles = 0;
  for (int k = 0; k < d.n_insns; ++k) cycles += z80::cycles_on(d.insns[static_cast<std::size_t>(k)], m1_wait);
  return cycles;
}
constexpr int bytes_of(const Delay& d) {
  int bytes = 0;
  for (int k = 0; k < d.n_insns; ++k) bytes += d.insns[static_cast<std::size_t>(k)].size;
  return bytes;
}

constexpr Delays waiting(int m1_wait) {
  Delays table{};
  for (int n = 1; n <= longest_delay; ++n) {
    Delay best{};
    int best_cycles = 0;
    for (const Piece& a : pieces) {
      for (const Piece& b : pieces) {
        Delay d{};
        for (const Piece* p : {&a, &b}) {
          for (int k = 0; k < p->n_insns; ++k) d.insns[static_cast<std::size_t>(d.n_insns++)] = p->insns[static_cast<std::size_t>(k)];
        }
        const int cycles = cycles_of(d, m1_wait);
        if (cycles < n) continue;
        if (best.n_insns == 0 || cycles < best_cycles || (cycles == best_cycles && bytes_of(d) < bytes_of(best))) {
          best = d;
          best_cycles = cycles;
        }
      }
    }
    table[static_cast<std::size_t>(n)] = best;
  }
  return table;
}

// The same sequences as code, so that a delay goes out in one copy.
struct DelayCode {
  std::array<Byte, 4> bytes;
  int n_bytes;
  int cycles;
};
using DelayCodes = std::array<DelayCode, longest_delay + 1>;
constexpr DelayCodes as_code(const Delays& delays, int m1_wait) {
  DelayCodes code{};
  for (std::size_t n = 0; n < delays.size(); ++n) {
    code[n].cycles = cycles_of(delays[n], m1_wait);
    for (int k = 0; k < delays[n].n_insns; ++k) {
      const z80::Insn& insn = delays[n].insns[static_cast<std::size_t>(k)];
      code[n].bytes[static_cast<std::size_t>(code[n].n_bytes++)] = insn.op1;
      if (insn.size == 2) code[n].bytes[static_cast<std::size_t>(code[n].n_bytes++)] = insn.op2;
    }
  }
  return code;
}

// Every machine's delays: each sequence fits in 4 bytes and takes at least the cycles it is for.
inline constexpr std::array<DelayCodes, Machine::most_m1_wait + 1> delay_codes = [] {
  std::array<DelayCodes, Machine::most_m1_wait + 1> codes{};
  codes[0] = as_code(plain, 0);
  for (int w = 1; w <= Machine::most_m1_wait; ++w) codes[static_cast<std::size_t>(w)] = as_code(waiting(w), w);
  return codes;
}();
constexpr bool delays_add_up() {
  for (const DelayCodes& codes : delay_codes) {
    for (std::size_t n = 0; n < codes.size(); ++n) {
      if (codes[n].cycles < static_cast<int>(n) || codes[n].n_bytes > 4) return false;
    }
  }
  return true;
}
static_assert(delays_add_up());
static_assert(delay_codes[0][longest_delay].cycles == longest_delay, "the longest delay wastes nothing");
static_assert(delay_codes[0][17].cycles == 18 && delay_codes[0][13].cycles == 13);

// Surplus cycles of the delay for n cycles, n at most longest_delay.
constexpr int surplus(const DelayCodes& codes, int n) {
  return n <= 0 ? 0 : codes[static_cast<std::size_t>(n)].cycles - n;
}
}  // namespace delay_table
