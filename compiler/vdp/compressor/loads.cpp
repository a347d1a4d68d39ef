
#include <array>
#include <bit>

#include "compiler/graphics/byte_vectors.h"
#include "compiler/vdp/compressor/z80_emitter.h"
#include "compiler/vdp/compressor/z80_ops.h"

Byte rlca(Byte b) { return static_cast<Byte>((b << 1) | (b >> 7)); }
Byte rrca(Byte b) { return static_cast<Byte>((b >> 1) | (b << 7)); }

namespace {
// Sixteen of the values one-byte instructions make of A = a, each (((a & keep) | set) ^ flip) + add modulo 256, so
// that one vector of lanes holds them all.
struct LaneLoad {
  Byte keep, set, flip, add;
  const z80::Insn* insn;
};
constexpr std::array<LaneLoad, byte_vectors::lanes> lane_loads = {{
    {0x00, 0, 0, 0, &z80::xor_a},      // 0
    {0xFF, 0, 0, 1, &z80::inc_a},      // a + 1
    {0xFF, 0, 0, 0xFF, &z80::dec_a},   // a - 1
    {0xFF, 0, 0xFF, 0, &z80::cpl},     // ~a
    {0x00, 2, 0, 0, &z80::ld_a_d},     // 2
    {0x00, 4, 0, 0, &z80::ld_a_e},     // 4
    {0xFF, 0, 0, 2, &z80::add_a_d},    // a + 2
    {0xFF, 0, 0, 4, &z80::add_a_e},    // a + 4
    {0xFF, 0, 0, 0xFE, &z80::sub_d},   // a - 2
    {0xFF, 0, 0, 0xFC, &z80::sub_e},   // a - 4
    {0x02, 0, 0, 0, &z80::and_d},      // a & 2
    {0x04, 0, 0, 0, &z80::and_e},      // a & 4
    {0xFF, 2, 0, 0, &z80::or_d},       // a | 2
    {0xFF, 4, 0, 0, &z80::or_e},       // a | 4
    {0xFF, 0, 2, 0, &z80::xor_d},      // a ^ 2
    {0xFF, 0, 4, 0, &z80::xor_e},      // a ^ 4
}};
constexpr std::array<Byte, byte_vectors::lanes> lane_bytes(Byte LaneLoad::*field) {
  std::array<Byte, byte_vectors::lanes> bytes{};
  for (std::size_t j = 0; j < bytes.size(); ++j) bytes[j] = lane_loads[j].*field;
  return bytes;
}
constexpr auto lane_keep = lane_bytes(&LaneLoad::keep), lane_set = lane_bytes(&LaneLoad::set),
               lane_flip = lane_bytes(&LaneLoad::flip), lane_add = lane_bytes(&LaneLoad::add);

// Every one-byte load of A in the order it is preferred: bit k of a match mask stands for entry k. The lanes keep
// their own order: lanes 0 to 3 are entries 1 to 4, lanes 4 to 15 entries 9 to 20.
constexpr std::array<const z80::Insn*, 21> short_loads_a = {
    &z80::ex_af_af,        lane_loads[0].insn,  lane_loads[1].insn,  lane_loads[2].insn,  lane_loads[3].insn,
    &z80::rlca,            &z80::rrca,          &z80::add_a_a,       &z80::ld_a_c,        lane_loads[4].insn,
    lane_loads[5].insn,    lane_loads[6].insn,  lane_loads[7].insn,  lane_loads[8].insn,  lane_loads[9].insn,
    lane_loads[10].insn,   lane_loads[11].insn, lane_loads[12].insn, lane_loads[13].insn, lane_loads[14].insn,
    lane_loads[15].insn,
};

// The one-byte instruction that turns A = a (A' = a_p; C = c, the data port; D = 2, E = 4) into n, the first of
// short_loads_a that does; null when none does.
const z80::Insn* short_load_a(Byte a, Byte a_p, Byte c, Byte n) {
  using namespace byte_vectors;
  const Vec made = (((repeat(a) & load(lane_keep.data())) | load(lane_set.data())) ^ load(lane_flip.data())) +
                   load(lane_add.data());
  const unsigned lanes_matching = equal_lanes(made, repeat(n));
  const unsigned matches = unsigned{n == a_p} | (lanes_matching & 0xF) << 1 | unsigned{n == rlca(a)} << 5 |
                           unsigned{n == rrca(a)} << 6 | unsigned{n == static_cast<Byte>(2 * a)} << 7 |
                           unsigned{n == c} << 8 | (lanes_matching >> 4) << 9;
  return matches == 0 ? nullptr : short_loads_a[static_cast<std::size_t>(std::countr_zero(matches))];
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

void Z80Emitter::write_address_byte() {
  const z80::Insn out = z80::out_to(machine_.control_port);
  if (machine_.spaces_address_bytes()) keep_spacing(out);
  emit(out);
}

void Z80Emitter::change_vdp_addr(int vdp_next, int& vdp_addr) {
  z80_ld_a(static_cast<Byte>(vdp_next & 0xFF));
  write_address_byte();
  if (((vdp_next >> 8) & 0xFF) != ((vdp_addr >> 8) & 0xFF)) {
    // The second address byte carries 0x40: the address is for writing.
    z80_ld_a(static_cast<Byte>((vdp_next >> 8) | 0x40));
    write_address_byte();
  }
  vdp_addr = vdp_next;
}
