#pragma once
#include <functional>

#include "encode/chip_colours.h"
#include "encode/source_picture.h"

// A source picture painted pixel by pixel: paint(x, y) gives the RGB at x, y from the top left.
struct Rgb8 {
  Byte r, g, b;
};
inline SourcePicture painted(const std::function<Rgb8(int x, int y)>& paint) {
  SourcePicture p;
  for (int y = 0; y < picture_height; ++y) {
    for (int x = 0; x < picture_width; ++x) {
      const Rgb8 c = paint(x, y);
      const std::size_t i = 3 * (static_cast<std::size_t>(y) * picture_width + x);
      p.rgb[i] = c.r, p.rgb[i + 1] = c.g, p.rgb[i + 2] = c.b;
    }
  }
  return p;
}

// The chip's colour c as a source pixel.
inline Rgb8 chip_rgb(int c) {
  const ZEFRGB& p = chip_colours().rgb[c];
  return {p.r, p.g, p.b};
}

// The chip's colours by name, as a person checks them by eye.
enum Colour : Byte {
  black = 1,
  medium_green = 2,
  light_green = 3,
  dark_blue = 4,
  light_blue = 5,
  dark_red = 6,
  cyan = 7,
  medium_red = 8,
  light_red = 9,
  magenta = 13,
  grey = 14,
  white = 15
};
