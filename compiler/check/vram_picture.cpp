#include "compiler/check/vram_picture.h"

#include "compiler/graphics/palette.h"

namespace {
constexpr int picture_w = 192;
constexpr int picture_h = 128;
constexpr int first_char_row = 8;
constexpr int first_char_column = 4;
constexpr int name_table = 0x1800;
constexpr int colour_table = 0x2000;
constexpr int bank_bytes = 0x0800;  // each third of the screen has its own bank of 256 patterns
constexpr int rows_per_bank = 8;
}  // namespace

Bitmap vram_picture(const Vram& vram) {
  Bitmap picture(picture_w, picture_h, 8);
  palette4(picture);
  for (int y = 0; y < picture_h; ++y) {
    const int char_row = first_char_row + y / 8;
    const int bank = char_row / rows_per_bank * bank_bytes;
    Byte* const out = picture.row(picture_h - 1 - y);  // stored bottom-up
    for (int x = 0; x < picture_w; ++x) {
      const int name = vram[name_table + 32 * char_row + first_char_column + x / 8];
      const int offset = bank + 8 * name + y % 8;
      const int colours = vram[colour_table + offset];
      const bool foreground = (vram[offset] >> (7 - x % 8)) & 1;
      out[x] = static_cast<Byte>(foreground ? colours >> 4 : colours & 0x0F);
    }
  }
  return picture;
}
