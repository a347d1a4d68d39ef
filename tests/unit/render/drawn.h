#pragma once
#include <map>
#include <utility>

#include "render/bitmap.h"

// Every pixel of an 8-bit bitmap that differs from bg, keyed (x, y) with y counted from the bottom row.
inline std::map<std::pair<int, int>, int> drawn(const Bitmap& b, int bg = 0) {
  std::map<std::pair<int, int>, int> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.row(y)[x] != bg) out[{x, y}] = b.row(y)[x];
  return out;
}
