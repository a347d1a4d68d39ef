#include "chip/dither.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "chip/byte_lanes.h"
#include "chip/byte_vectors.h"

constexpr std::array<std::array<Byte, 4>, 13> dither_patterns = {{
    {0x00, 0x00, 0x00, 0x00},
    {0x00, 0x44, 0x00, 0x11},
    {0x55, 0x00, 0x55, 0x00},
    {0xAA, 0x00, 0xAA, 0x00},
    {0x22, 0x88, 0x22, 0x88},
    {0xAA, 0x44, 0xAA, 0x00},
    {0x55, 0xAA, 0x55, 0xAA},
    {0x66, 0x99, 0x66, 0x99},
    {0x55, 0xAA, 0xAA, 0x55},
    {0xAA, 0xAA, 0xAA, 0xAA},
    {0x00, 0xFF, 0x00, 0xFF},
    {0x55, 0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF},
}};

namespace {
// Each palette index's texture for each pattern row, in lane order (lane 0, the leftmost pixel, in bit 0) and for
// two runs of eight at once: one look-up instead of two.
constexpr std::array<std::array<std::uint16_t, 256>, 4> textures = [] {
  std::array<std::array<std::uint16_t, 256>, 4> t{};
  for (int r = 0; r < 4; ++r)
    for (int p = 0; p < 256; ++p) {
      const unsigned lanes = byte_vectors::leftmost_first[dither_patterns[col2dither[p]][r]];
      t[r][p] = static_cast<std::uint16_t>(lanes | lanes << 8);
    }
  return t;
}();

// The texture bits of a run, in lane order: lanes whose right and upper neighbours share their colour (inside)
// take their face's pattern, the others are outlined in white. Each distinct index among the inside lanes is
// looked up once; same_as(index) gives the run's lanes that hold it, and all its every lane.
template <typename SameAs>
unsigned textured(const Byte* run, const std::array<std::uint16_t, 256>& texture, unsigned inside, unsigned all,
                  SameAs same_as) {
  unsigned bits = ~inside & all;
  for (unsigned todo = inside; todo != 0;) {
    const Byte index = run[std::countr_zero(todo)];
    const unsigned same = same_as(index);
    bits |= texture[index] & same;
    todo &= ~same;
  }
  return bits;
}
}  // namespace

void dither(const Byte* data8, Byte* data1, int w, int h) {
  using namespace byte_vectors;
  const int stride8 = bitmap_stride(w + 1, 8);
  const int stride1 = bitmap_stride(w, 1);
  for (int y = 0; y < h; ++y) {
    const Byte* row = data8 + static_cast<long>(y) * stride8;
    const Byte* above = row + stride8;  // the next stored row is one line up on the screen
    Byte* out = data1 + static_cast<long>(y) * stride1;
    const std::array<std::uint16_t, 256>& texture = textures[y % 4];
    int x0 = 0;
    for (; x0 + lanes <= w; x0 += lanes) {
      // Two runs at once: each lane against its right and upper neighbours.
      const Vec run = load(row + x0);
      const unsigned inside = equal_lanes(run, load(row + x0 + 1)) & equal_lanes(run, load(above + x0));
      // Every lane the same as its right neighbour: the sixteen lie inside one face, as most do.
      const unsigned bits =
          inside == all_lanes
              ? texture[row[x0]]
              : textured(row + x0, texture, inside, all_lanes, [&](Byte index) { return equal_lanes(run, repeat(index)); });
      out[x0 / 8] = leftmost_first[bits & 0xFF];
      out[x0 / 8 + 1] = leftmost_first[bits >> 8];
    }
    for (; x0 < w; x0 += 8) {
      const std::uint64_t run = byte_lanes::load(row + x0);
      const unsigned inside = portable::equal_lanes(run, byte_lanes::load(row + x0 + 1)) &
                              portable::equal_lanes(run, byte_lanes::load(above + x0));
      const unsigned bits = textured(row + x0, texture, inside, 0xFF, [&](Byte index) {
        return portable::equal_lanes(run, byte_lanes::repeat(index));
      });
      out[x0 / 8] = leftmost_first[bits];
    }
    if (stride1 > w / 8) std::memset(out + w / 8, 0, static_cast<std::size_t>(stride1 - w / 8));
  }
}
