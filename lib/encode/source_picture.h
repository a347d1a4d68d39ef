#pragma once
#include <vector>

#include "base/byte.h"
#include "chip/vdp_chip.h"

// One source frame fitted into the picture: 192 x 128 sRGB pixels, three bytes each, top line first.
inline constexpr int picture_pixels = picture_width * picture_height;
struct SourcePicture {
  std::vector<Byte> rgb = std::vector<Byte>(3 * picture_pixels);
};
