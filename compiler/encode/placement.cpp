#include "compiler/encode/placement.h"

#include <algorithm>
#include <cmath>

#include "compiler/vdp/vdp_chip.h"

namespace {
// length rounded to whole pixels, from 1 to most: clamped first, as a claimed shape may make it any size.
int pixels(double length, int most) { return static_cast<int>(std::lround(std::clamp(length, 1.0, double(most)))); }
}  // namespace

Placement place(int width, int height, double pixel_aspect, bool crop) {
  const double aspect = width * pixel_aspect / height;
  const double picture_aspect = static_cast<double>(picture_width) / picture_height;
  const bool wider = aspect > picture_aspect;
  Placement p{{0, 0, width, height}, {0, 0, picture_width, picture_height}};
  if (crop) {
    // The narrower side fills the picture; the other is cut to the picture's shape.
    if (wider) p.source.w = pixels(width * picture_aspect / aspect, width);
    else p.source.h = pixels(height * aspect / picture_aspect, height);
    p.source.x = (width - p.source.w) / 2;
    p.source.y = (height - p.source.h) / 2;
  } else {
    // The wider side fills the picture; bars fill the rest of the other.
    if (wider) p.picture.h = pixels(picture_width / aspect, picture_height);
    else p.picture.w = pixels(picture_height * aspect, picture_width);
    p.picture.x = (picture_width - p.picture.w) / 2;
    p.picture.y = (picture_height - p.picture.h) / 2;
  }
  return p;
}
