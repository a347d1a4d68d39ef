#pragma once
#include <span>
#include <vector>

#include "render/byte.h"

// What the VDP shows from its VRAM and registers in the pattern bitmap mode.
inline constexpr int screen_width = 256;
inline constexpr int screen_height = 192;

// Register 0 selects the bitmap mode (M3) and register 1 selects neither of the other two modes.
bool vdp_bitmap_mode(std::span<const Byte, 8> registers);

// The screen as colour numbers, top line first, w = 256. Colour 0 stays 0: it is transparent and shows the
// backdrop (register 7). While the display is off (register 1) every pixel is the backdrop colour.
std::vector<Byte> vdp_screen(std::span<const Byte> vram, std::span<const Byte, 8> registers);

// The screen as a viewer sees it: transparent pixels show the backdrop.
std::vector<Byte> vdp_screen_shown(std::span<const Byte> vram, std::span<const Byte, 8> registers);

// The converted picture's place on the screen: character columns 4 to 27 of rows 8 to 23, 192 x 128 pixels,
// returned in bitmap storage order (row 0 is the bottom line) with a stride of 192.
std::vector<Byte> picture_area(std::span<const Byte> screen);
