#include "render/bitmap.h"

#include <cstdint>
#include <cstring>

#include "render/font.h"

namespace {
// Codes without a glyph are set as blank cells.
const Byte* glyph_of(char c) {
  const int code = static_cast<unsigned char>(c);
  return (code >= 32 && code <= 127) ? kv_font.data() + (code - 32) * 64 : kv_font.data();
}

constexpr std::uint64_t each_byte = 0x0101010101010101u;

// One glyph row onto the 8 pixels from out: ink to col, background to bg, or left alone when bg is -1. The
// glyph's bytes are 0 or 1, so times 0xFF they are a byte mask.
void glyph_row(const Byte* glyph_bytes, Byte* out, int col, int bg) {
  std::uint64_t ink = 0, back = 0;
  std::memcpy(&ink, glyph_bytes, 8);
  ink *= 0xFF;
  if (bg == -1) std::memcpy(&back, out, 8);
  else back = (static_cast<unsigned>(bg) & 0xFF) * each_byte;
  const std::uint64_t row = ((static_cast<unsigned>(col) & 0xFF) * each_byte & ink) | (back & ~ink);
  std::memcpy(out, &row, 8);
}

// The character cell whose lower-left pixel is (x, y), wholly inside the bitmap.
void print_cell(Bitmap& b, int x, int y, const Byte* glyph, int col, int bg) {
  for (int r = 0; r < 8; ++r) glyph_row(glyph + r * 8, b.row(y + 7 - r) + x, col, bg);
}
}  // namespace

void Bitmap::print(int x, int y, const char* text, int col, int bg) {
  for (; *text; ++text, x += 8) print_cell(*this, x, y, glyph_of(*text), col, bg);
}

void Bitmap::print_clipped(int x, int y, const char* text, int col, int bg) {
  for (; *text; ++text, x += 8) {
    const Byte* glyph = glyph_of(*text);
    if (x >= 0 && x + 8 <= width() && y >= 0 && y + 8 <= height()) {
      print_cell(*this, x, y, glyph, col, bg);
      continue;
    }
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) {
        if (glyph[r * 8 + k]) plot_clipped(x + k, y + 7 - r, col);
        else if (bg != -1) plot_clipped(x + k, y + 7 - r, bg);
      }
  }
}
