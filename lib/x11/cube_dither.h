#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/byte.h"

// The 64-colour cube of 8-bit screens: levels 0, 85, 170, 255 per channel; index 16 * r + 4 * g + b.
constexpr std::array<int, 4> cube_levels{0, 85, 170, 255};

// Error diffusion of 24-bit rows (blue, green, red; padded like a 24-bpp bitmap) onto the cube, one index per
// pixel (rows padded like an 8-bpp bitmap). Rows go in memory order; the random weights make every run
// differ. The work rows are allocated once, so dithering a picture allocates nothing.
class CubeDither {
 public:
  CubeDither(int w, int h);
  void run(const Byte* data24, Byte* data8);

 private:
  int w_, h_;
  std::vector<int> row_;               // the row being dithered, plus a spare pixel for the last one's share
  std::vector<std::int16_t> carried_;  // error carried to the next row, plus a spare pixel
};
