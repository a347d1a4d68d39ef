/*
 * Turns VDP tables back into pixels and helps to compare them with the source picture.
 * decode_tables builds a VRAM image and lets the emulator's picture_in_vram read it, while
 * picture_rows strips the padding from a bitmap so that both have the same layout.
 * first_difference then names the first pixel where they part.
 */
#include "support/vdp_decode.h"

#include <algorithm>
#include <sstream>

#include "emulator/player_screen.h"
#include "render/bitmap.h"
#include "support/z80_vram.h"

namespace vdp_decode {
std::vector<Byte> decode_tables(std::span<const Byte, picture_names> patnam, std::span<const Byte, picture_pattern_bytes> patgen,
                                std::span<const Byte, picture_pattern_bytes> patcol) {
  VdpTableSet tables;
  std::ranges::copy(patnam, tables.patnam.begin());
  std::ranges::copy(patgen, tables.patgen.begin());
  std::ranges::copy(patcol, tables.patcol.begin());
  Vram vram{};
  fill_solid_patterns(vram);
  put_tables(vram, tables);
  return picture_in_vram(vram);
}

std::vector<Byte> picture_rows(const Byte* data8, int w, int h) {
  // Rows are padded to a multiple of 4 bytes: at w = 5 the stride is 8, and the 3 spare bytes are
  // left out.
  const int stride8 = bitmap_stride(w, 8);
  std::vector<Byte> rows;
  rows.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rows.insert(rows.end(), data8 + static_cast<long>(y) * stride8, data8 + static_cast<long>(y) * stride8 + w);
  return rows;
}

std::string first_difference(std::span<const Byte> a, std::span<const Byte> b, int w) {
  std::ostringstream out;
  if (a.size() != b.size()) {
    out << "sizes differ: " << a.size() << " and " << b.size();
    return out.str();
  }
  // With w = 192, index 200 is reported as x = 8 in stored row 1.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      out << "pixel x=" << i % static_cast<std::size_t>(w) << " stored row " << i / static_cast<std::size_t>(w)
          << ": " << int(a[i]) << " and " << int(b[i]);
      return out.str();
    }
  return "";
}
}  // namespace vdp_decode
