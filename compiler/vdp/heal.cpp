#include "compiler/vdp/heal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {
// While healing, a pixel above 15 is pending: fav1 * 16 + fav2, the two colours its run keeps.
constexpr Byte last_colour = 15;

// A run's 8 pixels are looked at as one 64-bit word, so that clean runs are passed over in a few operations.
constexpr std::uint64_t each_byte = 0x0101010101010101;
constexpr std::uint64_t high_nibbles = 0xF0 * each_byte;
constexpr std::uint64_t low_seven_bits = 0x7F * each_byte;

std::uint64_t load_run(const Byte* run) {
  std::uint64_t v;
  std::memcpy(&v, run, sizeof v);
  return v;
}

bool is_pending(Byte v) { return v > last_colour; }
bool has_pending(const Byte* run) { return (load_run(run) & high_nibbles) != 0; }

// The top bit of every zero byte of v, and nothing else.
std::uint64_t zero_bytes(std::uint64_t v) { return ~(((v & low_seven_bits) + low_seven_bits) | v | low_seven_bits); }

// True when the run holds at most two distinct values: every byte equals the first or the first other one.
bool has_two_colours_at_most(std::uint64_t run) {
  const std::uint64_t from_first = run ^ ((run & 0xFF) * each_byte);
  if (from_first == 0) return true;
  const int other_at = std::countr_zero(from_first) / 8 * 8;
  const std::uint64_t from_other = run ^ (((run >> other_at) & 0xFF) * each_byte);
  return (zero_bytes(from_first) | zero_bytes(from_other)) == 0x80 * each_byte;
}

// Phase 1: picks each clashing run's two colours and marks its other pixels pending. True when any run clashed.
bool mark_clashes(Byte* data8, int stride8, int w, int h) {
  bool need_to_heal = false;
  for (int y = 0; y < h; ++y) {
    Byte* row = data8 + static_cast<long>(y) * stride8;
    for (int x0 = 0; x0 + 8 <= w; x0 += 8) {
      Byte* run = row + x0;
      std::uint64_t v = load_run(run);
      if (v & high_nibbles) {
        // A stray value above 15 would read as a pending pixel that nothing can decide; keep its colour bits.
        v &= ~high_nibbles;
        std::memcpy(run, &v, sizeof v);
      }
      if (has_two_colours_at_most(v)) continue;
      std::array<int, 16> counts{};
      for (int i = 0; i < 8; ++i) ++counts[run[i]];
      const int fav1 = favorite(counts);
      counts[fav1] = 0;
      const int fav2 = favorite(counts);
      const Byte marker = static_cast<Byte>(fav1 * 16 + fav2);
      for (int i = 0; i < 8; ++i)
        if (run[i] != fav1 && run[i] != fav2) run[i] = marker;
      need_to_heal = true;
    }
  }
  return need_to_heal;
}

// Phase 2, one pass: decides what it can, writing each choice at once so later pixels see it.
// True when some pixel is still pending.
bool resolve_pass(Byte* data8, int stride8, int w, int h) {
  bool undecided = false;
  for (int y = 0; y < h; ++y) {
    Byte* row = data8 + static_cast<long>(y) * stride8;
    for (int x0 = 0; x0 + 8 <= w; x0 += 8) {
      if (!has_pending(row + x0)) continue;
      for (int x = x0; x < x0 + 8; ++x) {
        if (!is_pending(row[x])) continue;
        const int colour = try_to_heal(data8, stride8, x, y, w, h, row[x] >> 4, row[x] & last_colour);
        if (colour == heal_undecided)
          undecided = true;
        else
          row[x] = static_cast<Byte>(colour);
      }
    }
  }
  return undecided;
}
}  // namespace

int favorite(const std::array<int, 16>& counts) {
  // The largest count first, then the first colour that has it: two short loops the compiler can vectorise.
  const int most = std::ranges::max(counts);
  return static_cast<int>(std::ranges::find(counts, most) - counts.begin());
}

int try_to_heal(const Byte* data8, int stride8, int x, int y, int w, int h, int fav1, int fav2) {
  const auto at = [&](int px, int py) -> int {
    if (px < 0 || px >= w || py < 0 || py >= h) return 0;
    return data8[static_cast<long>(py) * stride8 + px];
  };
  const int neighbours[4] = {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)};
  int n_fav1 = 0, n_fav2 = 0;
  for (int v : neighbours) {
    n_fav1 += v == fav1;
    n_fav2 += v == fav2;
  }
  for (int n = 4; n >= 1; --n) {
    if (n_fav1 == n) return fav1;
    if (n_fav2 == n) return fav2;
  }
  return heal_undecided;
}

void vdp_heal(Byte* data8, int w, int h) {
  const int stride8 = bitmap_stride(w, 8);
  if (!mark_clashes(data8, stride8, w, h)) return;
  // Every clashing run still holds both of its colours and its pending pixels touch them through the run,
  // so each pass settles at least one more pixel of every unfinished run.
  while (resolve_pass(data8, stride8, w, h)) {
  }
}
