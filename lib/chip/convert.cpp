/*
 * Chains the colour steps of a frame; col is healed before the tables are built from it, and
 * reduced feeds the creases.
 */
#include "chip/convert.h"

#include "chip/heal.h"
#include "chip/reduce.h"
#include "chip/vdp_chip.h"
#include "chip/vram.h"

void vdp_convert(const Byte* render, Byte* reduced, Byte* col, Byte* patnam, Byte* patgen, Byte* patcol) {
  reduce(render, reduced, picture_width + 1, picture_height + 1);
  creases(reduced, col, picture_width, picture_height);
  vdp_heal(col, picture_width, picture_height);
  vdp_make_picture_vram(col, patnam, patgen, patcol);
}
