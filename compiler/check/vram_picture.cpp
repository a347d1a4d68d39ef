/*
 * Chains two steps: picture_in_vram extracts the picture, picture_bitmap makes it a bitmap.
 */
#include "compiler/check/vram_picture.h"

#include "compiler/check/player_screen.h"
#include "compiler/graphics/palette.h"

Bitmap vram_picture(const Vram& vram) { return picture_bitmap(picture_in_vram(vram)); }
