#pragma once
#include <array>
#include <memory>
#include <vector>

#include "base/byte.h"

struct Rgb {
  double r = 0.0, g = 0.0, b = 0.0;
};

// Bitmap header: size and depth.
struct ZEF {
  int w = 0;
  int h = 0;
  int bpp = 0;
};

// One palette entry, 0 to 255 per channel.
struct ZEFRGB {
  Byte r = 0, g = 0, b = 0;
};

// The shared pixel store. Rows are stored bottom-up (row 0 is the bottom line) and padded to 4 bytes.
struct PrimBitmap {
  PrimBitmap(int w, int h, int bpp, Byte* caller_data);
  PrimBitmap(const PrimBitmap&) = delete;
  PrimBitmap& operator=(const PrimBitmap&) = delete;

  ZEF zef;
  std::array<ZEFRGB, 256> zefrgb{};
  Byte* data = nullptr;
  std::vector<Byte> owned;  // the rows when the store allocated them itself
  int stride = 0;

  // Scratch reused by the polygon primitives so that drawing does not allocate per call.
  std::vector<int> span_lo, span_hi;  // rows' span ends, empty between polygons
  std::vector<double> clip_xs[2], clip_ys[2];
  std::vector<int> int_xs, int_ys;
};

int bitmap_stride(int w, int bpp);

// Reference-counted handle on a PrimBitmap; copies share one store. Its operations are kept by job: the store, pixels
// and rectangles in bitmap.cpp, lines in bitmap_lines.cpp, filled polygons in bitmap_fill.cpp, lines and polygons
// cut to the picture in bitmap_clip.cpp, text in bitmap_text.cpp.
class Bitmap {
 public:
  Bitmap();  // 1 x 1 at 24 bpp
  Bitmap(int w, int h, int bpp, Byte* data = nullptr);

  int width() const { return p->zef.w; }
  int height() const { return p->zef.h; }
  int bpp() const { return p->zef.bpp; }
  int stride() const { return p->stride; }
  long share_count() const { return p.use_count(); }
  Byte* row(int y) { return p->data + static_cast<long>(y) * p->stride; }
  const Byte* row(int y) const { return p->data + static_cast<long>(y) * p->stride; }
  const ZEFRGB& pal(int i) const { return p->zefrgb[i]; }

  void get_zef_internals(ZEF*& zef, ZEFRGB*& zefrgb, Byte*& data) const;

  void set_pal(int i, const Rgb& rgb);
  Rgb get_pixel(int x, int y) const;
  void set_pixel(int x, int y, int index);
  void set_pixel(int x, int y, const Rgb& rgb);
  void set_pixel(int x, int y, int w, int h, const Rgb& rgb);

  // Drawing at 8 bpp; only the low 8 bits of col are stored. Unclipped forms expect every pixel inside.
  void clear(int col);
  void plot(int x, int y, int col) { row(y)[x] = static_cast<Byte>(col); }
  void plot_clipped(int x, int y, int col) {
    if (x >= 0 && x < width() && y >= 0 && y < height()) plot(x, y, col);
  }
  void rect(int x0, int y0, int x1, int y1, int col);
  void rect_clipped(int x0, int y0, int x1, int y1, int col);
  void line(int x0, int y0, int x1, int y1, int col);
  void line_clipped(double x0, double y0, double x1, double y1, int col);
  void polygon(const int* xs, const int* ys, int n, int col);
  void polygon_clipped(const double* xs, const double* ys, int n, int col);
  void print(int x, int y, const char* text, int col, int bg);
  void print_clipped(int x, int y, const char* text, int col, int bg);

 private:
  std::shared_ptr<PrimBitmap> p;
};

// Nearest-neighbour scaling between two row stores of the same depth; 0 on success.
int zef_simple_scale(const Byte* src, int sw, int sh, Byte* dst, int dw, int dh, int bpp);
