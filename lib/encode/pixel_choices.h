#pragma once
#include <array>

#include "encode/chip_colours.h"

// What each chip colour costs a source pixel by itself, and which chip colours may show it at all.
struct PixelChoices {
  std::array<float, 16> difference{};  // CIEDE2000 from the source pixel to each chip colour
  unsigned allowed = 0;                // by bit: the chip colours of the source's hue, the neutrals and the nearest
};

// The choices for a source pixel of sRGB r, g, b.
const PixelChoices& pixel_choices(Byte r, Byte g, Byte b);
