/*
 * Encodes a bitmap as VDP characters, walking them row by row and writing each one's name, eight
 * pattern bytes and eight colour bytes.
 */
#include "compiler/vdp/vram.h"

#include "compiler/graphics/byte_lanes.h"
#include "compiler/vdp/vdp_chip.h"
#include "render/bitmap.h"

namespace {
constexpr int not_solid = 255;

// Character (xc, yc) starts at stored row h - 1 - 8 * yc: rows are stored bottom-up, characters counted top-down.
const Byte* character_top_row(const Byte* data8, int xc, int yc, int h, int stride8) {
  // With h = 64, character row 0 starts at stored row 63 and row 7 at stored row 7; a character's
  // next line down is one stride lower in memory.
  return data8 + static_cast<long>(h - 1 - 8 * yc) * stride8 + 8 * xc;
}

// One pattern row: bit 7 is the leftmost pixel and always foreground; the background is the first other colour.
void encode_row(const Byte* p, Byte& gen, Byte& col) {
  using namespace byte_lanes;
  const std::uint64_t run = load(p);
  const Byte p0 = lane(run, 0);
  const std::uint64_t same = zero_bytes(run ^ repeat(p0));
  const std::uint64_t other = ~same & top_bits;
  // Pixels 5 5 7 7 5 5 5 5 give gen 0xCF and col 0x57. A one-colour row gives 0xFF with both
  // nibbles equal; a third colour would be drawn as background.
  const Byte background = other ? lane(run, first_lane(other)) : p0;
  gen = leftmost_first(same);
  col = static_cast<Byte>(p0 * 16 + background);
}
}  // namespace

int solid_square(const Byte* data8, int xc, int yc, int h, int stride8) {
  const Byte* top = character_top_row(data8, xc, yc, h, stride8);
  const Byte q = top[0];
  const std::uint64_t solid = byte_lanes::repeat(q);
  for (int k = 0; k < 8; ++k)
    if (byte_lanes::load(top - static_cast<long>(k) * stride8) != solid) return not_solid;
  return q;
}

void vdp_make_vram(const Byte* data8, int w, int h, Byte* patnam, Byte* patgen, Byte* patcol) {
  const int stride8 = bitmap_stride(w, 8);
  const int columns = w / 8;
  for (int yc = 0; yc < h / 8; ++yc) {
    for (int xc = 0; xc < columns; ++xc) {
      const int cn = yc * columns + xc;
      const int q = solid_square(data8, xc, yc, h, stride8);
      // A solid character takes the name shared by its colour, though its own eight rows are still
      // encoded at cn.
      patnam[cn] = static_cast<Byte>(q == not_solid ? cn : solid_pattern_base + q);
      const Byte* top = character_top_row(data8, xc, yc, h, stride8);
      for (int k = 0; k < 8; ++k)
        encode_row(top - static_cast<long>(k) * stride8, patgen[cn * 8 + k], patcol[cn * 8 + k]);
    }
  }
}
