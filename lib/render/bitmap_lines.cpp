#include "render/bitmap.h"

// The Bresenham walk of lines (polygon edges take its pixels a row at a time): visit(x, y) for each of the M + 1
// pixels.
template <typename Visit>
static void bresenham(int x0, int y0, int x1, int y1, Visit visit) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
  const int adx = dx * sx, ady = dy * sy;
  int x = x0, y = y0;
  visit(x, y);
  if (adx >= ady) {
    int d = 2 * ady - adx;
    for (int i = 0; i < adx; ++i) {
      x += sx;
      if (d > 0) {
        y += sy;
        d -= 2 * adx;
      }
      d += 2 * ady;
      visit(x, y);
    }
  } else {
    int d = 2 * adx - ady;
    for (int i = 0; i < ady; ++i) {
      y += sy;
      if (d > 0) {
        x += sx;
        d -= 2 * ady;
      }
      d += 2 * adx;
      visit(x, y);
    }
  }
}

void Bitmap::line(int x0, int y0, int x1, int y1, int col) {
  bresenham(x0, y0, x1, y1, [&](int x, int y) { plot(x, y, col); });
}
