#pragma once
#include <span>

#include "chip/palette.h"
#include "emulator/vdp_ports.h"
#include "render/bitmap.h"

// The 192 x 128 picture the VDP shows from vram (character rows 8 to 23, columns 4 to 27), as an 8-bit bitmap of
// VDP colour numbers in the VDP palette.
Bitmap vram_picture(const Vram& vram);
