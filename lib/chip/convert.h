#pragma once
#include "base/byte.h"

// The colour path of one frame: reduces the 193 x 129 render into reduced (of the same size; it may be the render
// itself), writes the creased and healed 192 x 128 VDP picture into col, and builds the tables of both halves, top
// half first: names 0 and 192, generator and colour bytes 0 and 1536.
void vdp_convert(const Byte* render, Byte* reduced, Byte* col, Byte* patnam, Byte* patgen, Byte* patcol);
