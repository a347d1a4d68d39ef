#pragma once
#include "base/byte.h"

// Builds the name, generator and colour tables of one half of the picture (w = 192, h = 64 in use).
// data8 points at the half's first stored row (its bottom row); the picture holds VDP colours with at most
// two colours in every 8-pixel run. Character cn = yc * (w / 8) + xc, yc = 0 at the top, shows pattern cn,
// or pattern 240 + q when all its 64 pixels have colour q.
// Writes w / 8 * h / 8 names and eight times as many generator and colour bytes.
void vdp_make_vram(const Byte* data8, int w, int h, Byte* patnam, Byte* patgen, Byte* patcol);

// The tables of both halves of the 192 x 128 picture col (bottom row first), top half first: names 0 and 192,
// generator and colour bytes 0 and 1536.
void vdp_make_picture_vram(const Byte* col, Byte* patnam, Byte* patgen, Byte* patcol);

// The colour of character (xc, yc) when all its 64 pixels share it, else 255.
int solid_square(const Byte* data8, int xc, int yc, int h, int stride8);
