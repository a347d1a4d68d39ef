#include "support/vdp_decode.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "render/bitmap.h"

namespace vdp_decode {
namespace {
constexpr int solid_pattern_base = 240;

Byte pattern_pixel(int pattern, int k, int j, std::span<const Byte> gen, std::span<const Byte> col) {
  if (pattern >= solid_pattern_base) return static_cast<Byte>(pattern - solid_pattern_base);
  const std::size_t at = static_cast<std::size_t>(pattern) * 8 + static_cast<std::size_t>(k);
  if (at >= gen.size() || at >= col.size()) return unknown_pattern;
  const bool foreground = (gen[at] >> (7 - j)) & 1;
  return static_cast<Byte>(foreground ? col[at] >> 4 : col[at] & 0x0F);
}

// Places a decoded half into a picture of the full height, whose stored rows start at row0.
void put_half(std::vector<Byte>& picture, const std::vector<Byte>& half, int row0) {
  std::copy(half.begin(), half.end(), picture.begin() + static_cast<long>(row0) * width);
}
}  // namespace

std::vector<Byte> decode_half(std::span<const Byte> names, std::span<const Byte> gen, std::span<const Byte> col,
                              int w, int h) {
  std::vector<Byte> picture(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), unknown_pattern);
  const int columns = w / 8;
  for (int yc = 0; yc < h / 8; ++yc)
    for (int xc = 0; xc < columns; ++xc) {
      const std::size_t cn = static_cast<std::size_t>(yc * columns + xc);
      if (cn >= names.size()) continue;
      for (int k = 0; k < 8; ++k) {
        const int stored_row = h - 1 - 8 * yc - k;
        for (int j = 0; j < 8; ++j)
          picture[static_cast<std::size_t>(stored_row * w + 8 * xc + j)] = pattern_pixel(names[cn], k, j, gen, col);
      }
    }
  return picture;
}

std::vector<Byte> decode_tables(std::span<const Byte> patnam, std::span<const Byte> patgen,
                                std::span<const Byte> patcol) {
  constexpr std::size_t names = 192, bytes = 1536;
  std::vector<Byte> picture(static_cast<std::size_t>(width) * height, unknown_pattern);
  if (patnam.size() < 2 * names || patgen.size() < 2 * bytes || patcol.size() < 2 * bytes) return picture;
  put_half(picture, decode_half(patnam.first(names), patgen.first(bytes), patcol.first(bytes)), half_height);
  put_half(picture, decode_half(patnam.subspan(names, names), patgen.subspan(bytes, bytes),
                                patcol.subspan(bytes, bytes)),
           0);
  return picture;
}

std::vector<Byte> decode_vram(std::span<const Byte> vram) {
  constexpr std::size_t vram_size = 16384, bank = 2048;
  std::vector<Byte> picture(static_cast<std::size_t>(width) * height, unknown_pattern);
  if (vram.size() < vram_size) return picture;
  struct Half {
    std::size_t names, gen, col;
    int row0;
  };
  const std::array<Half, 2> halves = {Half{0x1904, 0x0800, 0x2800, half_height}, Half{0x1A04, 0x1000, 0x3000, 0}};
  for (const Half& half : halves) {
    // The half's 24 x 8 names sit in 8 screen rows of 32.
    std::vector<Byte> names;
    for (std::size_t yc = 0; yc < 8; ++yc)
      for (std::size_t xc = 0; xc < 24; ++xc) names.push_back(vram[half.names + 32 * yc + xc]);
    put_half(picture, decode_half(names, vram.subspan(half.gen, bank), vram.subspan(half.col, bank)), half.row0);
  }
  return picture;
}

std::vector<Byte> picture_rows(const Byte* data8, int w, int h) {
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
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      out << "pixel x=" << i % static_cast<std::size_t>(w) << " stored row " << i / static_cast<std::size_t>(w)
          << ": " << int(a[i]) << " and " << int(b[i]);
      return out.str();
    }
  return "";
}
}  // namespace vdp_decode
