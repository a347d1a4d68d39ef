#pragma once
#include <array>

#include "render/bitmap.h"

// Turns bitmap rows of any depth into three colour bytes per pixel: blue, green, red, or red, green, blue.
// Takes the palette as it is at construction, so make one per picture.
class RowColours {
 public:
  enum class Order { bgr, rgb };
  RowColours(const ZEF& zef, const ZEFRGB* palette, Order order);

  // The colours of the w pixels of bitmap row src, pixel x at out + x * step.
  void expand(const Byte* src, Byte* out, int step) const;

 private:
  int w_, bpp_;
  bool swap_;                                 // 24-bpp pixels are blue, green, red; rgb wants them reversed
  std::array<std::array<Byte, 3>, 256> lut_;  // palette entries in output order
};
