#pragma once
#include <span>
#include <string>
#include <vector>

#include "render/byte.h"

// Decodes VDP tables into the picture the VDP shows, as VDP colour numbers. Pictures come back in bitmap
// storage order (row 0 is the bottom line) with a stride of exactly w bytes, ready to compare with the
// rows of the picture the tables were built from.
namespace vdp_decode {
inline constexpr int width = 192;
inline constexpr int half_height = 64;
inline constexpr int height = 128;

// Pixels of a pattern that the given tables do not hold.
inline constexpr Byte unknown_pattern = 255;

// One half of w x h pixels: names[yc * (w / 8) + xc] (yc = 0 at the top) picks the pattern, whose row k is
// gen[8 * pattern + k] (1 bits show the colour byte's high nibble, 0 bits its low nibble) and
// col[8 * pattern + k]. Names 240 + q show colour q in every pixel, as the player's fixed patterns do.
std::vector<Byte> decode_half(std::span<const Byte> names, std::span<const Byte> gen, std::span<const Byte> col,
                              int w = width, int h = half_height);

// Both halves as the frame loop keeps them: 384 names, 3072 generator and 3072 colour bytes, top half first.
std::vector<Byte> decode_tables(std::span<const Byte> patnam, std::span<const Byte> patgen,
                                std::span<const Byte> patcol);

// The 192 x 128 picture held in a 16 KB VRAM image: names at 0x1904 / 0x1A04 (32 per character row),
// generator banks at 0x0800 / 0x1000, colour banks at 0x2800 / 0x3000, for the top / bottom half.
std::vector<Byte> decode_vram(std::span<const Byte> vram);

// Copies the rows of an 8-bit w x h picture (stride (w + 3) / 4 * 4) into the decoder's layout.
std::vector<Byte> picture_rows(const Byte* data8, int w, int h);

// "" when the two pictures (rows of w pixels) are equal, else where and how they first differ.
std::string first_difference(std::span<const Byte> a, std::span<const Byte> b, int w);
}  // namespace vdp_decode
