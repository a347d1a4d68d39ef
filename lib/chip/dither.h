#pragma once
#include <array>

#include "base/byte.h"
#include "chip/scene_colours.h"

// 13 fill textures of 4 rows; bit 7 is the leftmost pixel of 8, a 1 bit is white.
extern const std::array<std::array<Byte, 4>, 13> dither_patterns;

// Texture level of each render palette index; indices the scene never uses stay level 0 (black).
inline constexpr std::array<Byte, 256> col2dither = [] {
  std::array<Byte, 256> levels{};
  for (const SceneColour& c : scene_colours) levels[c.name] = c.dither_level;
  return levels;
}();

// Turns an 8-bit render of (w + 1) x (h + 1) pixels into a 1-bit w x h picture (w a multiple of 8): each face
// gets its colour's texture, fixed to the picture grid, and each boundary a white outline on its left or lower
// side. The extra column and row are only read as neighbours.
void dither(const Byte* data8, Byte* data1, int w, int h);
