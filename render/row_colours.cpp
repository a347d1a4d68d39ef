/*
 * Expands a row by table lookup, or by copying bytes at 24 bits a pixel; the constructor settles
 * the output order in lut_.
 */
#include "render/row_colours.h"

RowColours::RowColours(const ZEF& zef, const ZEFRGB* palette, Order order)
    : w_(zef.w), bpp_(zef.bpp), swap_(order == Order::rgb) {
  // Reads 256 entries whatever the depth, so the palette must hold that many.
  for (int i = 0; i < 256; ++i) {
    const ZEFRGB& c = palette[i];
    lut_[i] = swap_ ? std::array<Byte, 3>{c.r, c.g, c.b} : std::array<Byte, 3>{c.b, c.g, c.r};
  }
}

void RowColours::expand(const Byte* src, Byte* out, int step) const {
  auto put = [out, step](int x, const std::array<Byte, 3>& c) {
    Byte* p = out + x * step;
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
  };
  switch (bpp_) {
    case 1:
      // The leftmost pixel is the high bit: pixel 10 is in src[1], shifted right by 5.
      for (int x = 0; x < w_; ++x) put(x, lut_[(src[x >> 3] >> (7 - (x & 7))) & 1]);
      break;
    case 4:
      // Even pixels take the high half of the byte, odd ones the low half.
      for (int x = 0; x < w_; ++x) put(x, lut_[(x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4]);
      break;
    case 24:
      for (int x = 0; x < w_; ++x) {
        const Byte* p = src + 3 * x;
        put(x, swap_ ? std::array<Byte, 3>{p[2], p[1], p[0]} : std::array<Byte, 3>{p[0], p[1], p[2]});
      }
      break;
    default:
      for (int x = 0; x < w_; ++x) put(x, lut_[src[x]]);
      break;
  }
}
