/*
 * Creates the pixel store and reads, writes and fills its pixels. Handles reach pixels through
 * row(), so the padded stride matters only there and where whole stores are sized or cleared. At
 * 24 bpp a pixel holds its own colour; at lower depths it holds an index that get_pixel looks up
 * in the palette.
 */
#include "render/bitmap.h"

#include <algorithm>
#include <cstring>

// Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bpp are 120 bits, so 4 words or
// 16 bytes.
int bitmap_stride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// Caller memory must hold stride * h bytes and outlive the store, which keeps only the pointer;
// its old contents are zeroed.
PrimBitmap::PrimBitmap(int w, int h, int bpp, Byte* caller_data) : zef{w, h, bpp}, stride(bitmap_stride(w, bpp)) {
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
  if (caller_data) {
    data = caller_data;
    std::memset(data, 0, size);
  } else {
    owned.assign(size, 0);
    data = owned.data();
  }
}

Bitmap::Bitmap() : Bitmap(1, 1, 24) {}

Bitmap::Bitmap(int w, int h, int bpp, Byte* data) : p(std::make_shared<PrimBitmap>(w, h, bpp, data)) {}

void Bitmap::get_zef_internals(ZEF*& zef, ZEFRGB*& zefrgb, Byte*& data) const {
  zef = &p->zef;
  zefrgb = p->zefrgb.data();
  data = p->data;
}

// Expects 0.0 to 1.0 and truncates, so 0.5 gives 127.
static Byte channel(double v) { return static_cast<Byte>(static_cast<int>(v * 255)); }

void Bitmap::set_pal(int i, const Rgb& rgb) { p->zefrgb[i] = ZEFRGB{channel(rgb.r), channel(rgb.g), channel(rgb.b)}; }

Rgb Bitmap::get_pixel(int x, int y) const {
  const Byte* r = row(y);
  int index = 0;
  switch (bpp()) {
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
    case 1: index = (r[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (x % 2 == 0) ? r[x / 2] >> 4 : r[x / 2] & 0x0F; break;
    case 24: return Rgb{r[3 * x + 2] / 255.0, r[3 * x + 1] / 255.0, r[3 * x] / 255.0};
    default: index = r[x]; break;
  }
  const ZEFRGB& c = p->zefrgb[index];
  return Rgb{c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

void Bitmap::set_pixel(int x, int y, int index) {
  Byte* r = row(y);
  switch (bpp()) {
    case 1: {
      const Byte bit = static_cast<Byte>(0x80 >> (x % 8));
      r[x / 8] = index ? (r[x / 8] | bit) : (r[x / 8] & ~bit);
      break;
    }
    case 4:
      r[x / 2] = (x % 2 == 0) ? static_cast<Byte>((r[x / 2] & 0x0F) | ((index & 0x0F) << 4))
                              : static_cast<Byte>((r[x / 2] & 0xF0) | (index & 0x0F));
      break;
    case 8: r[x] = static_cast<Byte>(index); break;
    default: break;
  }
}

void Bitmap::set_pixel(int x, int y, const Rgb& rgb) {
  if (bpp() != 24) return;
  Byte* px = row(y) + 3 * x;
  px[0] = channel(rgb.b);
  px[1] = channel(rgb.g);
  px[2] = channel(rgb.r);
}

void Bitmap::set_pixel(int x, int y, int w, int h, const Rgb& rgb) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set_pixel(i, j, rgb);
}

void Bitmap::clear(int col) {
  std::memset(p->data, col & 0xFF, static_cast<std::size_t>(p->stride) * static_cast<std::size_t>(height()));
}

void Bitmap::rect(int x0, int y0, int x1, int y1, int col) {
  // Also keeps a negative width from turning into a huge size_t count.
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) std::memset(row(y) + x0, col & 0xFF, static_cast<std::size_t>(x1 - x0));
}

void Bitmap::rect_clipped(int x0, int y0, int x1, int y1, int col) {
  if (x0 < width() && x1 > 0 && y0 < height() && y1 > 0)
    rect(std::max(x0, 0), std::max(y0, 0), std::min(x1, width()), std::min(y1, height()), col);
}
