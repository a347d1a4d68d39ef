/*
 * Decodes VRAM with the player's fixed registers and wraps it as a bitmap.
 */
#include "emulator/vram_picture.h"

#include "chip/palette.h"
#include "emulator/player_screen.h"

Bitmap vram_picture(const Vram& vram) { return picture_bitmap(picture_in_vram(vram)); }
