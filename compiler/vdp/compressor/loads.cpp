
#include "compiler/vdp/compressor/z80_emitter.h"
#include "compiler/vdp/compressor/z80_ops.h"

Byte rlca(Byte b) { return static_cast<Byte>((b << 1) | (b >> 7)); }
Byte rrca(Byte b) { return static_cast<Byte>((b >> 1) | (b << 7)); }

namespace {
// The one-byte instruction that turns A = a (A' = a_p; C = c, the data port; D = 2, E = 4) into n, first match
// in this order; null when none does.
const z80::Insn* short_load_a(Byte a, Byte a_p, Byte c, Byte n) {
  const auto is = [n](int value) { return n == static_cast<Byte>(value); };
  if (is(a_p)) return &z80::ex_af_af;
  if (is(0)) return &z80::xor_a;
  if (is(a + 1)) return &z80::inc_a;
  if (is(a - 1)) return &z80::dec_a;
  if (is(~a)) return &z80::cpl;
  if (is(rlca(a))) return &z80::rlca;
  if (is(rrca(a))) return &z80::rrca;
  if (is(2 * a)) return &z80::add_a_a;
  if (is(c)) return &z80::ld_a_c;
  if (is(2)) return &z80::ld_a_d;
  if (is(4)) return &z80::ld_a_e;
  if (is(a + 2)) return &z80::add_a_d;
  if (is(a + 4)) return &z80::add_a_e;
  if (is(a - 2)) return &z80::sub_d;
  if (is(a - 4)) return &z80::sub_e;
  if (is(a & 2)) return &z80::and_d;
  if (is(a & 4)) return &z80::and_e;
  if (is(a | 2)) return &z80::or_d;
  if (is(a | 4)) return &z80::or_e;
  if (is(a ^ 2)) return &z80::xor_d;
  if (is(a ^ 4)) return &z80::xor_e;
  return nullptr;
}

const z80::Insn* short_load_b(Byte a, Byte c, Byte n) {
  if (n == a) return &z80::ld_b_a;
  if (n == c) return &z80::ld_b_c;
  if (n == 2) return &z80::ld_b_d;
  if (n == 4) return &z80::ld_b_e;
  return nullptr;
}
}  // namespace

// A load right after a delay takes the delay's place and the delay shrinks by the load's cycles; the short form
// loses when what is left of the delay would waste more than after the 7-cycle load (both one fetch).
bool Z80Emitter::load_into_delay(const z80::Insn* short_load, Byte ld_n, Byte n) {
  const int r = n_cycles_delay_reqd_;  // a delay's request is never beyond the table
  const z80::Insn long_load = z80::insn(ld_n, n, z80::ld_n_cycles);
  const int short_cycles = z80::short_load_cycles + machine_.m1_wait;
  const int long_cycles = cycles_of(long_load);
  z80_undelay();
  if (short_load && delay_table::surplus(*delays_, r - short_cycles) <= delay_table::surplus(*delays_, r - long_cycles)) {
    emit(*short_load);
    z80_delay(r - short_cycles);
    ++load_counts_.n_lit_4;
    return true;
  }
  emit(long_load);
  z80_delay(r - long_cycles);
  return false;
}

void Z80Emitter::z80_ld_a(Byte n) {
  if (n == reg_a_) {
    ++load_counts_.n_lit_null;
    return;
  }
  const z80::Insn* short_load = short_load_a(reg_a_, reg_a_p_, static_cast<Byte>(machine_.data_port), n);
  const bool used_short = load_into_delay(short_load, z80::ld_a_n, n);
  if (used_short && short_load == &z80::ex_af_af) reg_a_p_ = reg_a_;
  reg_a_ = n;
}

void Z80Emitter::z80_ld_b(Byte n) {
  load_into_delay(short_load_b(reg_a_, static_cast<Byte>(machine_.data_port), n), z80::ld_b_n, n);
}

void Z80Emitter::z80_inc_a() {
  emit(z80::inc_a);
  ++reg_a_;
}

void Z80Emitter::change_vdp_addr(int vdp_next, int& vdp_addr) {
  z80_ld_a(static_cast<Byte>(vdp_next & 0xFF));
  emit(z80::out_to(machine_.control_port));
  if (((vdp_next >> 8) & 0xFF) != ((vdp_addr >> 8) & 0xFF)) {
    // The second address byte carries 0x40: the address is for writing.
    z80_ld_a(static_cast<Byte>((vdp_next >> 8) | 0x40));
    emit(z80::out_to(machine_.control_port));
  }
  vdp_addr = vdp_next;
}
