/*
 * Expands one bitmap row of 1, 4, 8 or 24 bits per pixel into three- or four-byte screen pixels.
 * The constructor turns the palette into two tables in the wanted channel order: lut_ for expand,
 * which writes three bytes at any step, and words_ for expand4, which writes whole pixels.
 */
#include "x11/row_colours.h"

#include <cstring>

RowColours::RowColours(const ZEF& zef, const ZEFRGB* palette, Order order)
    : w_(zef.w), bpp_(zef.bpp), swap_(order == Order::rgb) {
  // Reads 256 palette entries whatever the depth, so the palette must be that long.
  for (int i = 0; i < 256; ++i) {
    const ZEFRGB& c = palette[i];
    lut_[i] = swap_ ? std::array<Byte, 3>{c.r, c.g, c.b} : std::array<Byte, 3>{c.b, c.g, c.r};
    const Byte bytes[4] = {lut_[i][0], lut_[i][1], lut_[i][2], 0};
    // Copied as bytes, so a word written out again gives the same byte order on any machine.
    std::memcpy(&words_[i], bytes, 4);
  }
}

void RowColours::expand4(const Byte* src, Byte* out) const {
  auto put = [out](int x, std::uint32_t word) { std::memcpy(out + 4 * x, &word, 4); };
  switch (bpp_) {
    case 1: {
      const std::uint32_t off = words_[0], on = words_[1];
      int x = 0;
      for (; x + 8 <= w_; x += 8) {
        // The top bit is the leftmost pixel. A width of 12 takes one byte here and four single
        // pixels below.
        const unsigned bits = src[x >> 3];
        for (int k = 0; k < 8; ++k) put(x + k, (bits >> (7 - k)) & 1 ? on : off);
      }
      for (; x < w_; ++x) put(x, (src[x >> 3] >> (7 - (x & 7))) & 1 ? on : off);
      break;
    }
    case 4:
      // Even pixels sit in the high half: byte 0x3A gives colours 3 and 10.
      for (int x = 0; x < w_; ++x) put(x, words_[(x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4]);
      break;
    case 24:
      expand(src, out, 4);
      // expand leaves the fourth byte untouched; zero matches the table words.
      for (int x = 0; x < w_; ++x) out[4 * x + 3] = 0;
      break;
    default: {
      // Flat fills make runs of one colour: eight equal bytes are one look-up.
      int x = 0;
      for (; x + 8 <= w_; x += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, src + x, 8);
        // The product repeats the first byte eight times, 0x07 becoming 0x0707070707070707, so
        // equality means one colour whatever the byte order.
        if (eight == src[x] * 0x0101010101010101u) {
          const std::uint32_t word = words_[src[x]];
          for (int k = 0; k < 8; ++k) put(x + k, word);
        } else {
          for (int k = 0; k < 8; ++k) put(x + k, words_[src[x + k]]);
        }
      }
      for (; x < w_; ++x) put(x, words_[src[x]]);
      break;
    }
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
      for (int x = 0; x < w_; ++x) put(x, lut_[(src[x >> 3] >> (7 - (x & 7))) & 1]);
      break;
    case 4:
      for (int x = 0; x < w_; ++x) put(x, lut_[(x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4]);
      break;
    case 24:
      for (int x = 0; x < w_; ++x) {
        const Byte* p = src + 3 * x;
        // Source pixels are stored blue first, so rgb order reverses them; no palette is used.
        put(x, swap_ ? std::array<Byte, 3>{p[2], p[1], p[0]} : std::array<Byte, 3>{p[0], p[1], p[2]});
      }
      break;
    default:
      for (int x = 0; x < w_; ++x) put(x, lut_[src[x]]);
      break;
  }
}
