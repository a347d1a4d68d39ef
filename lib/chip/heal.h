#pragma once
#include <cstdint>

#include "base/byte.h"

// The VDP shows at most two colours in every run of 8 pixels that starts at a multiple of 8.
// vdp_heal repaints an 8-bit picture of VDP colours (w a multiple of 8, stride (w + 3) / 4 * 4) in place so that
// every run keeps only its two most frequent colours; each other pixel takes whichever of the two its
// neighbours favour.
void vdp_heal(Byte* data8, int w, int h);

// The most frequent colour of a run of eight (one byte each, 0 to 15) other than except; the lowest colour wins
// a tie. no_colour when every pixel is except.
inline constexpr int no_colour = -1;
int favorite(std::uint64_t run, int except);

// The colour for the pending pixel at (x, y) from its four neighbours (outside ones count as colour 0),
// or heal_undecided when they favour neither colour yet.
inline constexpr int heal_undecided = 255;
int try_to_heal(const Byte* data8, int stride8, int x, int y, int w, int h, int fav1, int fav2);
