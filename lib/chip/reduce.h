#pragma once
#include <array>

#include "base/byte.h"
#include "chip/scene_colours.h"

// VDP colour (low 4 bits) and crease group (high 4 bits) of each render palette index. Faces of one VDP colour
// but different groups get a crease between them. Indices the scene never uses stay colour 0, group 0.
inline constexpr std::array<Byte, 256> col2vdpcol = [] {
  std::array<Byte, 256> values{};
  for (const SceneColour& c : scene_colours) values[c.name] = static_cast<Byte>(c.crease_group << 4 | c.vdp_colour);
  return values;
}();

// The colour of a crease drawn on each VDP colour.
inline constexpr std::array<Byte, 16> vdpcol_crease = {0, 14, 12, 2, 5, 4, 8, 5, 6, 8, 11, 10, 2, 4, 15, 14};

// Writes each pixel's col2vdpcol entry of an 8-bit w x h picture into out, a picture of the same size; out may be
// the picture itself.
void reduce(const Byte* in, Byte* out, int w, int h);

// From a reduced picture of (w + 1) x (h + 1) pixels, writes the w x h picture of plain VDP colours with a
// crease on the left or lower side of every boundary between two groups of one colour. The extra column and
// row are only read as neighbours.
void creases(const Byte* data8i, Byte* data8o, int w, int h);
