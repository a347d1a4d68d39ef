#include "compiler/graphics/dither.h"

#include <cstring>

#include "compiler/graphics/byte_lanes.h"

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
// Each palette index's texture byte for each pattern row: one look-up instead of two.
constexpr std::array<std::array<Byte, 256>, 4> textures = [] {
  std::array<std::array<Byte, 256>, 4> t{};
  for (int r = 0; r < 4; ++r)
    for (int p = 0; p < 256; ++p) t[r][p] = dither_patterns[col2dither[p]][r];
  return t;
}();
}  // namespace

void dither(const Byte* data8, Byte* data1, int w, int h) {
  using namespace byte_lanes;
  const int stride8 = bitmap_stride(w + 1, 8);
  const int stride1 = bitmap_stride(w, 1);
  for (int y = 0; y < h; ++y) {
    const Byte* row = data8 + static_cast<long>(y) * stride8;
    const Byte* above = row + stride8;  // the next stored row is one line up on the screen
    Byte* out = data1 + static_cast<long>(y) * stride1;
    const std::array<Byte, 256>& texture = textures[y % 4];
    for (int x0 = 0; x0 < w; x0 += 8) {
      // A pixel takes its face's pattern when its right and upper neighbours share its colour; a boundary
      // pixel is outlined in white.
      const std::uint64_t run = load(row + x0);
      const unsigned inside =
          leftmost_first(zero_bytes(run ^ load(row + x0 + 1)) & zero_bytes(run ^ load(above + x0)));
      unsigned bits = ~inside & 0xFF;
      if (run == repeat(row[x0])) {
        bits |= texture[row[x0]] & inside;  // most runs lie in one face, often wholly inside it
      } else {
        for (int i = 0; i < 8; ++i) bits |= texture[row[x0 + i]] & inside & 0x80 >> i;
      }
      out[x0 / 8] = static_cast<Byte>(bits);
    }
    if (stride1 > w / 8) std::memset(out + w / 8, 0, static_cast<std::size_t>(stride1 - w / 8));
  }
}
