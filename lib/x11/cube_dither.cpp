/*
 * Reduces 24-bit pictures to the 64-colour cube by spreading each pixel's error, channel by
 * channel, to the right, below and below right. The shares come from a table of random weights,
 * built at first use and shared by all CubeDither objects; each row enters it at a random offset.
 * Errors for the current row go straight into row_, those for the next one wait in carried_.
 */
#include "x11/cube_dither.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "render/bitmap.h"

namespace {

struct DitherTables {
  std::array<Byte, 256> nearest;  // level index nearest to each value; a tie goes to the lower level
  std::array<int, 256> weights;   // high byte 0 to 50: the share sent right; low byte picks the share below
};

DitherTables make_tables() {
  DitherTables t;
  for (int v = 0; v < 256; ++v) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
      if (std::abs(v - cube_levels[i]) < std::abs(v - cube_levels[best])) best = i;
    t.nearest[v] = static_cast<Byte>(best);
  }
  for (int& w : t.weights) w = std::rand() % 0x3300;
  return t;
}

const DitherTables& tables() {
  static const DitherTables t = make_tables();
  return t;
}

}  // namespace

CubeDither::CubeDither(int w, int h)
    : w_(w), h_(h), row_(3 * (static_cast<std::size_t>(w) + 1)), carried_(3 * (static_cast<std::size_t>(w) + 1)) {}

void CubeDither::run(const Byte* data24, Byte* data8) {
  const DitherTables& t = tables();
  const int stride24 = bitmap_stride(w_, 24);
  const int stride8 = bitmap_stride(w_, 8);
  std::fill(carried_.begin(), carried_.end(), std::int16_t{0});
  constexpr std::array<int, 3> channel_weight{1, 4, 16};  // blue, green, red

  for (int y = 0; y < h_; ++y) {
    const Byte* src = data24 + static_cast<std::size_t>(y) * stride24;
    Byte* dst = data8 + static_cast<std::size_t>(y) * stride8;
    for (int i = 0; i < 3 * w_; ++i) row_[i] = std::clamp(src[i] + carried_[i], 0, 255);
    std::fill(row_.begin() + 3 * w_, row_.end(), 0);
    // Cleared only now that row_ has taken the old errors in; from here on it collects those for
    // the next row.
    std::fill(carried_.begin(), carried_.end(), std::int16_t{0});

    const int s = std::rand() & 0xFF;  // (s + x) mod 256 without overflowing s + x
    for (int x = 0; x < w_; ++x) {
      const int weight = t.weights[(s + x) & 0xFF];
      const int hi = weight >> 8;
      // hi is at most 50, so the divisor is at least 13, and hi + f is at most 62 of 64: some
      // share is left for below right.
      const int f = (weight & 0xFF) % (63 - hi);
      int index = 0;
      for (int c = 0; c < 3; ++c) {
        int* here = &row_[3 * x + c];
        const int level = t.nearest[*here];
        index += level * channel_weight[c];
        const int err = *here - cube_levels[level];
        const int right = (err * hi) >> 6;  // arithmetic shifts: rounding toward minus infinity
        const int below = (err * f) >> 6;
        here[3] = std::clamp(here[3] + right, 0, 255);
        std::int16_t* carry = &carried_[3 * x + c];
        carry[0] = static_cast<std::int16_t>(std::clamp(carry[0] + below, -256, 255));
        // Below right takes the remainder, so rounding loses nothing before the clamps. Value 100
        // goes to level 85 with err 15; hi 32 and f 16 give right 7, below 3 and 5 here.
        carry[3] = static_cast<std::int16_t>(std::clamp(carry[3] + err - right - below, -256, 255));
      }
      dst[x] = static_cast<Byte>(index);
    }
  }
}
