/*
 * Gives bitmaps their fixed palettes and turns a picture of VDP colour bytes into an 8-bit bitmap
 * that shows them.
 */
#include "chip/palette.h"

#include <algorithm>

#include "chip/scene_colours.h"
#include "chip/vdp_chip.h"

void palette8(Bitmap& bitmap) {
  for (const SceneColour& c : scene_colours) bitmap.set_pal(c.name, c.rgb);
}

void palette1(Bitmap& bitmap) {
  bitmap.set_pal(0, {0, 0, 0});
  bitmap.set_pal(1, {1, 1, 1});
}

void palette4(Bitmap& bitmap) {
  // Components run from 0 to 255 and are divided down to fractions, so 71 becomes about 0.278.
  // Only rows 0 to 13 are filled, which is why the loop stops at 14.
  static const int vdp_colours[16][3] = {
      {0, 0, 0},      {0, 0, 0},       {71, 183, 59},  {124, 207, 111}, {93, 78, 255},  {128, 114, 255},
      {182, 98, 71},  {93, 200, 237},  {215, 107, 72}, {251, 143, 108}, {195, 205, 65}, {211, 218, 118},
      {62, 159, 47},  {182, 100, 199},
  };
  for (int i = 0; i < 14; ++i)
    bitmap.set_pal(i, {vdp_colours[i][0] / 255.0, vdp_colours[i][1] / 255.0, vdp_colours[i][2] / 255.0});
  // The two greys are given as fractions; 0.8 stores 204.
  bitmap.set_pal(14, {0.8, 0.8, 0.8});
  bitmap.set_pal(15, {1.0, 1.0, 1.0});
}

Bitmap picture_bitmap(std::span<const Byte> picture) {
  Bitmap bitmap(picture_width, picture_height, 8);
  palette4(bitmap);
  for (int y = 0; y < picture_height; ++y) {
    // Rows lie packed in the picture, row 2 starting at byte 384, so it must hold 192 x 128 =
    // 24576 bytes.
    std::copy_n(picture.begin() + y * picture_width, picture_width, bitmap.row(y));
  }
  return bitmap;
}
