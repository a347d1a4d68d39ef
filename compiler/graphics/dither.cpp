#include "compiler/graphics/dither.h"

#include <cstring>

#include "compiler/graphics/byte_lanes.h"
#include "compiler/graphics/byte_vectors.h"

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

// The texture byte of a run of eight: inside holds the lanes whose right and upper neighbours share their colour
// (lane 0 in bit 0), uniform whether all eight share one. A pixel takes its face's pattern when inside; a
// boundary pixel is outlined in white.
Byte textured(const Byte* run, const std::array<Byte, 256>& texture, unsigned inside, bool uniform) {
  const unsigned mask = byte_vectors::leftmost_first[inside];
  unsigned bits = ~mask & 0xFF;
  if (uniform) {
    bits |= texture[run[0]] & mask;  // most runs lie in one face, often wholly inside it
  } else {
    for (int i = 0; i < 8; ++i) bits |= texture[run[i]] & mask & 0x80 >> i;
  }
  return static_cast<Byte>(bits);
}

// Lanes 0 to 6 equal to their right neighbours: all eight pixels of the run are one.
constexpr unsigned uniform_run = 0x7F;
}  // namespace

void dither(const Byte* data8, Byte* data1, int w, int h) {
  using namespace byte_vectors;
  const int stride8 = bitmap_stride(w + 1, 8);
  const int stride1 = bitmap_stride(w, 1);
  for (int y = 0; y < h; ++y) {
    const Byte* row = data8 + static_cast<long>(y) * stride8;
    const Byte* above = row + stride8;  // the next stored row is one line up on the screen
    Byte* out = data1 + static_cast<long>(y) * stride1;
    const std::array<Byte, 256>& texture = textures[y % 4];
    int x0 = 0;
    for (; x0 + lanes <= w; x0 += lanes) {
      // Two runs at once: each lane against its right and upper neighbours.
      const Vec run = load(row + x0);
      const unsigned same_right = equal_lanes(run, load(row + x0 + 1));
      const unsigned inside = same_right & equal_lanes(run, load(above + x0));
      out[x0 / 8] = textured(row + x0, texture, inside & 0xFF, (same_right & uniform_run) == uniform_run);
      out[x0 / 8 + 1] =
          textured(row + x0 + 8, texture, inside >> 8, (same_right >> 8 & uniform_run) == uniform_run);
    }
    for (; x0 < w; x0 += 8) {
      const std::uint64_t run = byte_lanes::load(row + x0);
      const unsigned same_right = portable::equal_lanes(run, byte_lanes::load(row + x0 + 1));
      const unsigned inside = same_right & portable::equal_lanes(run, byte_lanes::load(above + x0));
      out[x0 / 8] = textured(row + x0, texture, inside, (same_right & uniform_run) == uniform_run);
    }
    if (stride1 > w / 8) std::memset(out + w / 8, 0, static_cast<std::size_t>(stride1 - w / 8));
  }
}
