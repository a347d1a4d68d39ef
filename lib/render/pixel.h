#pragma once

// A projected coordinate as a pixel index, truncated toward zero. Clipping keeps it within 0 to
// max up to rounding; the clamp (NaN included) keeps a degenerate input from writing outside the rows.
inline int to_pixel(double v, int max) {
  if (!(v >= 0.0)) return 0;
  if (v >= max) return max;
  return static_cast<int>(v);
}
