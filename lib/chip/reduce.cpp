#include "chip/reduce.h"

#include <bit>
#include <cstring>

#include "chip/byte_lanes.h"
#include "chip/byte_vectors.h"

namespace {
// One run of eight: most lie inside one face, so one look-up serves all eight.
void reduce_run(const Byte* in, Byte* out) {
  using namespace byte_lanes;
  const Byte first = in[0];
  if (load(in) == repeat(first)) {
    store(out, repeat(col2vdpcol[first]));
  } else {
    for (int i = 0; i < 8; ++i) out[i] = col2vdpcol[in[i]];
  }
}

// The output pixel at x: on a crease when its right or upper neighbour has the same VDP colour in another group.
Byte crease_pixel(const Byte* row, const Byte* above, int x) {
  const auto is_crease = [](Byte p, Byte q) {
    const int d = p ^ q;
    return d != 0 && (d & 0x0F) == 0;
  };
  const Byte colour = row[x] & 0x0F;
  return is_crease(row[x], row[x + 1]) || is_crease(row[x], above[x]) ? vdpcol_crease[colour] : colour;
}
}  // namespace

void reduce(const Byte* in, Byte* out, int w, int h) {
  using namespace byte_vectors;
  const int stride8 = bitmap_stride(w, 8);
  for (int y = 0; y < h; ++y) {
    const Byte* row = in + static_cast<long>(y) * stride8;
    Byte* to = out + static_cast<long>(y) * stride8;
    int x = 0;
    for (; x + lanes <= w; x += lanes) {
      const Byte first = row[x];
      if (equal_lanes(load(row + x), repeat(first)) == all_lanes) {
        store(to + x, repeat(col2vdpcol[first]));
      } else {
        reduce_run(row + x, to + x);
        reduce_run(row + x + 8, to + x + 8);
      }
    }
    for (; x + 8 <= w; x += 8) reduce_run(row + x, to + x);
    for (; x < w; ++x) to[x] = col2vdpcol[row[x]];
  }
}

void creases(const Byte* data8i, Byte* data8o, int w, int h) {
  using namespace byte_vectors;
  const int stride_in = bitmap_stride(w + 1, 8);
  const int stride_out = bitmap_stride(w, 8);
  const Vec colour_bits = repeat(0x0F);
  // The lanes of p on a crease with q: the same VDP colour in another group.
  const auto crease_lanes = [&](Vec p, Vec q) {
    const Vec d = p ^ q;
    return zero_lanes(d & colour_bits) & ~zero_lanes(d);
  };
  for (int y = 0; y < h; ++y) {
    const Byte* row = data8i + static_cast<long>(y) * stride_in;
    const Byte* above = row + stride_in;  // the next stored row is one line up on the screen
    Byte* out = data8o + static_cast<long>(y) * stride_out;
    int x = 0;
    for (; x + lanes <= w; x += lanes) {
      // The colours are the low nibbles, sixteen at a time; the few pixels on a crease are then put right.
      const Vec p = load(row + x), right = load(row + x + 1), up = load(above + x);
      store(out + x, p & colour_bits);
      if ((equal_lanes(p, right) & equal_lanes(p, up)) == all_lanes) continue;  // inside one face, as most are
      for (unsigned creased = crease_lanes(p, right) | crease_lanes(p, up); creased != 0; creased &= creased - 1) {
        const int i = x + std::countr_zero(creased);
        out[i] = vdpcol_crease[row[i] & 0x0F];
      }
    }
    for (; x < w; ++x) out[x] = crease_pixel(row, above, x);
    std::memset(out + w, 0, static_cast<std::size_t>(stride_out - w));
  }
}
