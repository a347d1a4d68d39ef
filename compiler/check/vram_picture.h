#pragma once
#include <span>

#include "compiler/check/vdp_ports.h"
#include "render/bitmap.h"

// The 192 x 128 picture the VDP shows from vram (character rows 8 to 23, columns 4 to 27), as an 8-bit bitmap of
// VDP colour numbers in the VDP palette.
Bitmap vram_picture(const Vram& vram);

// A 192 x 128 picture of VDP colours (bottom row first) as a bitmap in the VDP's palette.
Bitmap picture_bitmap(std::span<const Byte> picture);
