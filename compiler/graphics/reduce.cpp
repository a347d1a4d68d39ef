#include "compiler/graphics/reduce.h"

#include <cstring>

#include "compiler/graphics/byte_lanes.h"

void reduce(Byte* data8, int w, int h) {
  using namespace byte_lanes;
  const int stride8 = bitmap_stride(w, 8);
  for (int y = 0; y < h; ++y) {
    Byte* row = data8 + static_cast<long>(y) * stride8;
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      // Most runs lie inside one face: one look-up serves all eight.
      const Byte first = row[x];
      if (load(row + x) == repeat(first)) {
        store(row + x, repeat(col2vdpcol[first]));
      } else {
        for (int i = x; i < x + 8; ++i) row[i] = col2vdpcol[row[i]];
      }
    }
    for (; x < w; ++x) row[x] = col2vdpcol[row[x]];
  }
}

namespace {
// The output pixel at x: on a crease when its right or upper neighbour has the same VDP colour in another group.
Byte crease_pixel(const Byte* row, const Byte* above, int x) {
  const auto is_crease = [](Byte p, Byte q) {
    const int d = p ^ q;
    return d != 0 && (d & 0x0F) == 0;
  };
  const Byte colour = row[x] & 0x0F;
  return is_crease(row[x], row[x + 1]) || is_crease(row[x], above[x]) ? vdpcol_crease[colour] : colour;
}

// The top bit of each lane where p and q differ in the group only.
std::uint64_t crease_lanes(std::uint64_t p, std::uint64_t q) {
  using namespace byte_lanes;
  const std::uint64_t d = p ^ q;
  return zero_bytes(d & low_nibbles) & ~zero_bytes(d);
}
}  // namespace

void creases(const Byte* data8i, Byte* data8o, int w, int h) {
  using namespace byte_lanes;
  const int stride_in = bitmap_stride(w + 1, 8);
  const int stride_out = bitmap_stride(w, 8);
  for (int y = 0; y < h; ++y) {
    const Byte* row = data8i + static_cast<long>(y) * stride_in;
    const Byte* above = row + stride_in;  // the next stored row is one line up on the screen
    Byte* out = data8o + static_cast<long>(y) * stride_out;
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      // Most runs have no crease: their colours are the low nibbles, eight at a time. Where no group differs,
      // there is nothing more to look at.
      const std::uint64_t p = load(row + x), right = load(row + x + 1), up = load(above + x);
      if ((((p ^ right) | (p ^ up)) & high_nibbles) == 0 || (crease_lanes(p, right) | crease_lanes(p, up)) == 0)
        store(out + x, p & low_nibbles);
      else
        for (int i = x; i < x + 8; ++i) out[i] = crease_pixel(row, above, i);
    }
    for (; x < w; ++x) out[x] = crease_pixel(row, above, x);
    std::memset(out + w, 0, static_cast<std::size_t>(stride_out - w));
  }
}
