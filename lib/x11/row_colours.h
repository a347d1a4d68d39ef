#pragma once
#include <array>
#include <cstdint>

#include "render/bitmap.h"

// Turns bitmap rows of any depth into three colour bytes per pixel: blue, green, red, or red, green, blue.
// Takes the palette as it is at construction, so make one per picture.
class RowColours {
 public:
  enum class Order { bgr, rgb };
  RowColours(const ZEF& zef, const ZEFRGB* palette, Order order);

  // The colours of the w pixels of bitmap row src, pixel x at out + x * step.
  void expand(const Byte* src, Byte* out, int step) const;
  // The same four bytes a pixel, the fourth 0, each pixel written in one store.
  void expand4(const Byte* src, Byte* out) const;

 private:
  int w_, bpp_;
  bool swap_;                                 // 24-bpp pixels are blue, green, red; rgb wants them reversed
  std::array<std::array<Byte, 3>, 256> lut_;  // palette entries in output order
  std::array<std::uint32_t, 256> words_;      // the same as the bytes of a word, in memory order
};
