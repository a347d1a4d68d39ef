#pragma once
#include <span>
#include <string>
#include <vector>

#include "base/byte.h"
#include "chip/vdp_chip.h"

// Decodes VDP tables into the picture the VDP shows, as VDP colour numbers, through the checker's decoder.
// Pictures come back in bitmap storage order (row 0 is the bottom line) with a stride of exactly w bytes, ready to
// compare with the rows of the picture the tables were built from.
namespace vdp_decode {
// Both halves as the frame loop keeps them, top half first, placed in VRAM beside the player's solid patterns.
std::vector<Byte> decode_tables(std::span<const Byte, picture_names> patnam, std::span<const Byte, picture_pattern_bytes> patgen,
                                std::span<const Byte, picture_pattern_bytes> patcol);

// Copies the rows of an 8-bit w x h picture (stride (w + 3) / 4 * 4) into the decoder's layout.
std::vector<Byte> picture_rows(const Byte* data8, int w, int h);

// "" when the two pictures (rows of w pixels) are equal, else where and how they first differ.
std::string first_difference(std::span<const Byte> a, std::span<const Byte> b, int w);
}  // namespace vdp_decode
