#pragma once
#include <vector>

#include "compiler/vdp/vdp_chip.h"
#include "render/byte.h"

// One source frame fitted into the picture: 192 x 128 sRGB pixels, three bytes each, top line first.
inline constexpr int picture_pixels = picture_width * picture_height;
struct SourcePicture {
  std::vector<Byte> rgb = std::vector<Byte>(3 * picture_pixels);
};
