#pragma once
#include <array>
#include <span>
#include <vector>

#include "base/byte.h"
#include "chip/vdp_chip.h"

// What the VDP shows from its VRAM and registers in the pattern bitmap mode: screen_width x screen_height.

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

// Registers 0 to 4 as the player sets them for the frames: the bitmap mode, the display on, the tables where the
// frames write them. The rest do not change the picture.
inline constexpr std::array<Byte, 8> picture_registers = {
    bitmap_mode_register, register1_16k | register1_display, name_table_register, colour_table_register,
    generator_table_register};

// The picture that vram shows with those registers, as picture_area returns it.
std::vector<Byte> picture_in_vram(std::span<const Byte> vram);
