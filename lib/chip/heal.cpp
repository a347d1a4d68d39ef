#include "chip/heal.h"

#include <bit>
#include <vector>

#include "chip/byte_lanes.h"
#include "chip/byte_vectors.h"
#include "render/bitmap.h"

namespace {
// While healing, a pixel above 15 is pending: fav1 * 16 + fav2, the two colours its run keeps.
constexpr Byte last_colour = 15;

bool is_pending(Byte v) { return v > last_colour; }
bool has_pending(const Byte* run) { return (byte_lanes::load(run) & byte_lanes::high_nibbles) != 0; }

// True when the run holds at most two distinct values: every byte equals the first or the first other one.
bool has_two_colours_at_most(std::uint64_t run) {
  using namespace byte_lanes;
  if (is_uniform(run)) return true;
  const std::uint64_t first = zero_bytes(run ^ repeat(lane(run, 0)));
  const std::uint64_t other = zero_bytes(run ^ repeat(lane(run, first_lane(~first & top_bits))));
  return (first | other) == top_bits;
}

// True when both runs of eight from run hold at most two colours each, all 0 to 15: neither needs healing.
bool is_healthy_pair(const Byte* run) {
  using namespace byte_vectors;
  const Vec v = load(run);
  const unsigned first = equal_lanes(v, firsts(v));
  if (first != all_lanes) {  // most pairs hold one colour each
    // Each half's first lane of another colour; lane 0 again where the half is all one.
    const auto other = [&](int half) {
      const unsigned rest = (~first >> (8 * half) & 0xFF) | 0x100;
      return run[8 * half + (std::countr_zero(rest) & 7)];
    };
    if ((first | equal_lanes(v, halves(other(0), other(1)))) != all_lanes) return false;
  }
  return zero_lanes(v & repeat(0xF0)) == all_lanes;
}

// Phase 1 for one run: picks its two colours if it clashes and marks its other pixels pending; appends the
// run's offset to pending if any are.
void mark_run(Byte* data8, Byte* run, std::vector<long>& pending) {
  using namespace byte_lanes;
  std::uint64_t v = load(run);
  if (v & high_nibbles) {
    // A stray value above 15 would read as a pending pixel that nothing can decide; keep its colour bits.
    v &= low_nibbles;
    store(run, v);
  }
  if (has_two_colours_at_most(v)) return;
  const int fav1 = favorite(v, no_colour);
  const int fav2 = favorite(v, fav1);
  const Byte marker = static_cast<Byte>(fav1 * 16 + fav2);
  const std::uint64_t kept = zero_bytes(v ^ repeat(fav1)) | zero_bytes(v ^ repeat(fav2));
  const std::uint64_t others = ((~kept & top_bits) >> 7) * 0xFF;  // whole bytes
  v = (v & ~others) | (repeat(marker) & others);
  store(run, v);
  if (v & high_nibbles) pending.push_back(run - data8);
}

// Phase 1 over the picture, the runs in picture order.
void mark_clashes(Byte* data8, int stride8, int w, int h, std::vector<long>& pending) {
  for (int y = 0; y < h; ++y) {
    Byte* row = data8 + static_cast<long>(y) * stride8;
    int x0 = 0;
    for (; x0 + byte_vectors::lanes <= w; x0 += byte_vectors::lanes) {
      if (is_healthy_pair(row + x0)) continue;
      mark_run(data8, row + x0, pending);
      mark_run(data8, row + x0 + 8, pending);
    }
    for (; x0 + 8 <= w; x0 += 8) mark_run(data8, row + x0, pending);
  }
}

// Phase 2, one pass over the runs with pending pixels: decides what it can, writing each choice at once so later
// pixels see it. Keeps in pending only the runs that still have pending pixels.
void resolve_pass(Byte* data8, int stride8, int w, int h, std::vector<long>& pending) {
  std::size_t still = 0;
  for (const long offset : pending) {
    Byte* run = data8 + offset;
    const int y = static_cast<int>(offset / stride8), x0 = static_cast<int>(offset % stride8);
    for (int i = 0; i < 8; ++i) {
      if (!is_pending(run[i])) continue;
      const int colour = try_to_heal(data8, stride8, x0 + i, y, w, h, run[i] >> 4, run[i] & last_colour);
      if (colour != heal_undecided) run[i] = static_cast<Byte>(colour);
    }
    if (has_pending(run)) pending[still++] = offset;
  }
  pending.resize(still);
}
}  // namespace

int favorite(std::uint64_t run, int except) {
  using namespace byte_lanes;
  int best = no_colour, best_count = 0;
  // Each distinct colour once: its lanes leave the list when it is counted.
  for (std::uint64_t todo = top_bits; todo != 0;) {
    const int colour = lane(run, first_lane(todo));
    const std::uint64_t same = zero_bytes(run ^ repeat(colour));
    todo &= ~same;
    if (colour == except) continue;
    const int count = count_lanes(same);
    if (count > best_count || (count == best_count && colour < best)) {
      best = colour;
      best_count = count;
    }
  }
  return best;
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
  // Kept between calls, so that frames do not allocate.
  thread_local std::vector<long> pending;
  pending.clear();
  mark_clashes(data8, stride8, w, h, pending);
  // Every clashing run still holds both of its colours and its pending pixels touch them through the run,
  // so each pass settles at least one more pixel of every unfinished run.
  while (!pending.empty()) resolve_pass(data8, stride8, w, h, pending);
}
