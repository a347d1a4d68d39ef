#pragma once
#include "base/byte.h"

// The Z80 instructions the compressor emits, with their cycle counts.
namespace z80 {
// One instruction of one or two bytes.
struct Insn {
  Byte op1;
  Byte op2;
  int size;
  int cycles;
};
constexpr Insn insn(Byte op, int cycles) { return {op, 0, 1, cycles}; }
constexpr Insn insn(Byte op1, Byte op2, int cycles) { return {op1, op2, 2, cycles}; }

inline constexpr Insn nop = insn(0x00, 4);
inline constexpr Insn inc_bc = insn(0x03, 6);
inline constexpr Insn dec_b = insn(0x05, 4);
inline constexpr Byte ld_b_n = 0x06;  // LD B,n: 7 cycles
inline constexpr Byte djnz = 0x10;    // DJNZ e
inline constexpr int djnz_taken_cycles = 13;
inline constexpr int djnz_not_taken_cycles = 8;
inline constexpr Byte back_to_djnz = 0xFE;  // -2: DJNZ itself
inline constexpr Insn rlca = insn(0x07, 4);
inline constexpr Insn ex_af_af = insn(0x08, 4);
inline constexpr Insn dec_bc = insn(0x0B, 6);
inline constexpr Insn rrca = insn(0x0F, 4);
inline constexpr Byte jr_nz = 0x20;  // JR NZ,e
inline constexpr int jr_taken_cycles = 12;
inline constexpr int jr_not_taken_cycles = 7;
inline constexpr Byte back_to_loop_start = 0xFA;  // -6: OUT (C),A; NOP; DEC B; JR NZ
inline constexpr Insn cpl = insn(0x2F, 4);
inline constexpr Insn inc_a = insn(0x3C, 4);
inline constexpr Insn dec_a = insn(0x3D, 4);
inline constexpr Byte ld_a_n = 0x3E;  // LD A,n: 7 cycles
inline constexpr int ld_n_cycles = 7;
inline constexpr int short_load_cycles = 4;
inline constexpr Insn ld_b_c = insn(0x41, 4);
inline constexpr Insn ld_b_d = insn(0x42, 4);
inline constexpr Insn ld_b_e = insn(0x43, 4);
inline constexpr Insn ld_b_a = insn(0x47, 4);
inline constexpr Insn ld_a_c = insn(0x79, 4);
inline constexpr Insn ld_a_d = insn(0x7A, 4);
inline constexpr Insn ld_a_e = insn(0x7B, 4);
inline constexpr Insn add_a_d = insn(0x82, 4);
inline constexpr Insn add_a_e = insn(0x83, 4);
inline constexpr Insn add_a_a = insn(0x87, 4);
inline constexpr Insn sub_d = insn(0x92, 4);
inline constexpr Insn sub_e = insn(0x93, 4);
inline constexpr Insn and_d = insn(0xA2, 4);
inline constexpr Insn and_e = insn(0xA3, 4);
inline constexpr Insn xor_d = insn(0xAA, 4);
inline constexpr Insn xor_e = insn(0xAB, 4);
inline constexpr Insn xor_a = insn(0xAF, 4);
inline constexpr Insn or_d = insn(0xB2, 4);
inline constexpr Insn or_e = insn(0xB3, 4);
inline constexpr Insn cp_hl = insn(0xBE, 7);
inline constexpr Insn cp_a = insn(0xBF, 4);
inline constexpr Insn ret_nz = insn(0xC0, 5);  // not taken: Z is always set where it is emitted
inline constexpr Insn pop_bc = insn(0xC1, 10);
inline constexpr Insn push_bc = insn(0xC5, 11);
inline constexpr Insn ret = insn(0xC9, 10);
inline constexpr Byte out_n_a = 0xD3;  // OUT (n),A: 11 cycles
inline constexpr int out_n_a_cycles = 11;
inline constexpr Insn inc_ix = insn(0xDD, 0x23, 10);
inline constexpr Insn add_ix_ix = insn(0xDD, 0x29, 15);
inline constexpr Insn out_c_a = insn(0xED, 0x79, 12);
inline constexpr Insn outi = insn(0xED, 0xA3, 16);

constexpr Insn out_to(int port) { return insn(out_n_a, static_cast<Byte>(port), out_n_a_cycles); }

// Opcode fetches (M1 cycles) of an instruction: two for the prefixed ones (ED, DD), one for the rest. A machine that
// waits on every fetch stretches each of them.
constexpr int fetches(Byte op1) { return op1 == 0xED || op1 == 0xDD ? 2 : 1; }
constexpr int fetches(const Insn& insn) { return fetches(insn.op1); }
// The cycles of an instruction on a machine that waits m1_wait cycles on each fetch.
constexpr int cycles_on(const Insn& insn, int m1_wait) { return insn.cycles + fetches(insn) * m1_wait; }

// OUT (n),A, OUT (C),A and OUTI all put their byte on the port in their last machine cycle, 3 cycles before the
// instruction ends: that moment, not the instruction's start, is when the VDP takes the write. The waits all come
// in the fetches before it.
inline constexpr int port_write_before_end = 3;
constexpr int port_write_offset(const Insn& write, int m1_wait = 0) {
  return cycles_on(write, m1_wait) - port_write_before_end;
}
}  // namespace z80
