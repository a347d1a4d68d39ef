/*
 * Scales a source frame to the picture's full width or full height and centres it.
 */
#include "compiler/encode/placement.h"

#include <algorithm>
#include <cmath>

#include "compiler/vdp/vdp_chip.h"

Placement place(int width, int height, double pixel_aspect, bool crop) {
  const double aspect = width * pixel_aspect / height;
  const double picture_aspect = static_cast<double>(picture_width) / picture_height;
  // Padding fits the wider side; cropping fits the narrower one.
  const bool fit_width = (aspect > picture_aspect) != crop;
  Placement p;
  // With square pixels, 1920 x 1080 padded becomes 192 x 108 at y = 10; cropped, it becomes 228 x
  // 128 at x = -18.
  if (fit_width) {
    p.w = picture_width;
    p.h = std::max(1, static_cast<int>(std::lround(picture_width / aspect)));
  } else {
    p.h = picture_height;
    p.w = std::max(1, static_cast<int>(std::lround(picture_height * aspect)));
  }
  p.x = (picture_width - p.w) / 2;
  p.y = (picture_height - p.h) / 2;
  return p;
}
