#include "compiler/check/vram_picture.h"

#include <algorithm>

#include "compiler/check/player_screen.h"
#include "compiler/graphics/palette.h"

Bitmap vram_picture(const Vram& vram) { return picture_bitmap(picture_in_vram(vram)); }

Bitmap picture_bitmap(std::span<const Byte> picture) {
  Bitmap bitmap(picture_width, picture_height, 8);
  palette4(bitmap);
  for (int y = 0; y < picture_height; ++y) {
    std::copy_n(picture.begin() + y * picture_width, picture_width, bitmap.row(y));
  }
  return bitmap;
}
