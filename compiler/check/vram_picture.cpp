#include "compiler/check/vram_picture.h"

#include "compiler/graphics/palette.h"
#include "compiler/vdp/vdp_chip.h"

Bitmap vram_picture(const Vram& vram) {
  Bitmap picture(picture_width, picture_height, 8);
  palette4(picture);
  for (int y = 0; y < picture_height; ++y) {
    const int char_row = picture_first_row + y / 8;
    const int bank = char_row / bank_rows * bank_bytes;
    Byte* const out = picture.row(picture_height - 1 - y);  // stored bottom-up
    for (int x = 0; x < picture_width; ++x) {
      const int name = vram[name_table + screen_columns * char_row + picture_first_column + x / 8];
      const int offset = bank + 8 * name + y % 8;
      const int colours = vram[colour_table + offset];
      const bool foreground = (vram[offset] >> (7 - x % 8)) & 1;
      out[x] = static_cast<Byte>(foreground ? colours >> 4 : colours & 0x0F);
    }
  }
  return picture;
}
