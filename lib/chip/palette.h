#pragma once
#include <span>

#include "render/bitmap.h"

// The fixed palettes of the display bitmaps.
void palette8(Bitmap& bitmap);  // the scene's colour vocabulary: model colours index into it
void palette1(Bitmap& bitmap);  // black and white
void palette4(Bitmap& bitmap);  // the VDP's 16 colours

// A 192 x 128 picture of VDP colours (bottom row first) as a bitmap in the VDP's palette.
Bitmap picture_bitmap(std::span<const Byte> picture);
