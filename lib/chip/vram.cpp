#include "chip/vram.h"

#include <algorithm>
#include <bit>

#include "chip/byte_lanes.h"
#include "chip/byte_vectors.h"
#include "chip/vdp_chip.h"
#include "render/bitmap.h"

namespace {
constexpr int not_solid = 255;

// Character (xc, yc) starts at stored row h - 1 - 8 * yc: rows are stored bottom-up, characters counted top-down.
const Byte* character_top_row(const Byte* data8, int xc, int yc, int h, int stride8) {
  return data8 + static_cast<long>(h - 1 - 8 * yc) * stride8 + 8 * xc;
}

// One pattern row: bit 7 is the leftmost pixel and always foreground; the background is the first other colour.
void encode_row(std::uint64_t run, Byte& gen, Byte& col) {
  using namespace byte_lanes;
  const Byte p0 = lane(run, 0);
  if (run == repeat(p0)) {  // most rows lie in one face
    gen = 0xFF;
    col = static_cast<Byte>(p0 * 16 + p0);
    return;
  }
  const std::uint64_t same = zero_bytes(run ^ repeat(p0));
  gen = leftmost_first(same);
  col = static_cast<Byte>(p0 * 16 + lane(run, first_lane(~same & top_bits)));
}

// Pattern rows k of characters cn and cn + 1 from the 16 pixels of their row.
void encode_pair_row(const Byte* pixels, int k, int cn, Byte* patgen, Byte* patcol) {
  using namespace byte_vectors;
  const Vec run = load(pixels);
  const unsigned same_as_first = equal_lanes(run, firsts(run));
  for (int half = 0; half < 2; ++half) {
    const unsigned same = same_as_first >> (8 * half) & 0xFF;
    const Byte* p = pixels + 8 * half;
    const int i = (cn + half) * 8 + k;
    // Bit 7 is the leftmost pixel and always foreground; the background is the first other colour, or the
    // foreground again where there is none (the first lane not the same is then lane 8, taken as lane 0).
    patgen[i] = leftmost_first[same];
    patcol[i] = static_cast<Byte>(p[0] * 16 + p[std::countr_zero(~same) & 7]);
  }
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
  const auto name = [&](int cn, bool is_solid, Byte colour) {
    patnam[cn] = static_cast<Byte>(is_solid ? solid_pattern_base + colour : cn);
  };
  for (int yc = 0; yc < h / 8; ++yc) {
    int xc = 0;
    // Two characters side by side at a time.
    for (; xc + 2 <= columns; xc += 2) {
      const int cn = yc * columns + xc;
      const Byte* top = character_top_row(data8, xc, yc, h, stride8);
      const byte_vectors::Vec tops = byte_vectors::firsts(byte_vectors::load(top));
      unsigned solid = byte_vectors::all_lanes;
      // Most pairs are two solid characters, sky or ground: their rows are all foreground in one colour.
      for (int k = 0; k < 8; ++k)
        solid &= byte_vectors::equal_lanes(byte_vectors::load(top - static_cast<long>(k) * stride8), tops);
      if (solid == byte_vectors::all_lanes) {
        std::fill_n(patgen + cn * 8, 16, Byte{0xFF});
        std::fill_n(patcol + cn * 8, 8, static_cast<Byte>(top[0] * 16 + top[0]));
        std::fill_n(patcol + cn * 8 + 8, 8, static_cast<Byte>(top[8] * 16 + top[8]));
      } else {
        for (int k = 0; k < 8; ++k)
          encode_pair_row(top - static_cast<long>(k) * stride8, k, cn, patgen, patcol);
      }
      name(cn, (solid & 0xFF) == 0xFF, top[0]);
      name(cn + 1, solid >> 8 == 0xFF, top[8]);
    }
    for (; xc < columns; ++xc) {
      const int cn = yc * columns + xc;
      const Byte* top = character_top_row(data8, xc, yc, h, stride8);
      const std::uint64_t solid = byte_lanes::repeat(top[0]);
      bool is_solid = true;
      for (int k = 0; k < 8; ++k) {
        const std::uint64_t run = byte_lanes::load(top - static_cast<long>(k) * stride8);
        is_solid &= run == solid;
        encode_row(run, patgen[cn * 8 + k], patcol[cn * 8 + k]);
      }
      name(cn, is_solid, top[0]);
    }
  }
}

void vdp_make_picture_vram(const Byte* col, Byte* patnam, Byte* patgen, Byte* patcol) {
  constexpr int w = picture_width;
  // The top half starts at stored row 64 (12288 bytes in): rows are stored bottom-up.
  vdp_make_vram(col + static_cast<long>(half_height) * bitmap_stride(w, 8), w, half_height, patnam, patgen, patcol);
  vdp_make_vram(col, w, half_height, patnam + half_names, patgen + half_pattern_bytes, patcol + half_pattern_bytes);
}
