/*
 * Turns a prepared picture into the VDP's name, pattern and colour tables, healing the bitmap
 * first because encoding a run keeps only two of its colours.
 */
#include "compiler/vdp/convert.h"

#include "compiler/graphics/reduce.h"
#include "compiler/vdp/heal.h"
#include "compiler/vdp/vdp_chip.h"
#include "compiler/vdp/vram.h"

namespace {
constexpr int w = picture_width, h = picture_height, half_h = half_height;
constexpr int names_per_half = w / 8 * half_h / 8;
constexpr int bytes_per_half = 8 * names_per_half;
}  // namespace

void vdp_convert(Byte* col_prep, Byte* col, Byte* patnam, Byte* patgen, Byte* patcol) {
  reduce(col_prep, w + 1, h + 1);
  creases(col_prep, col, w, h);
  vdp_heal(col, w, h);
  // The top half starts at stored row 64 (12288 bytes in): rows are stored bottom-up.
  vdp_make_vram(col + static_cast<long>(half_h) * bitmap_stride(w, 8), w, half_h, patnam, patgen, patcol);
  // Names count from 0 again in this half, so its patterns and colours need their own block.
  vdp_make_vram(col, w, half_h, patnam + names_per_half, patgen + bytes_per_half, patcol + bytes_per_half);
}
