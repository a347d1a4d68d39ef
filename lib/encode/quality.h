#pragma once
#include <string>

#include "encode/chip_picture.h"

// How close the chip's picture comes to the source fitted into the picture.

// Mean structural similarity of the luminance (1: the same), over 8 x 8 windows 4 pixels apart.
double luminance_ssim(const SourcePicture& source, const ChipPicture& chip);
// Mean CIELAB colour difference (deltaE 1976) per pixel.
double mean_delta_e(const SourcePicture& source, const ChipPicture& chip);

// The measures of a run, frame by frame.
struct QualityTally {
  long frames = 0;
  double ssim = 0, delta_e = 0;
  long flicker = 0;  // flickering runs (stability.h), over all frames
  long bytes = 0;    // the compiled frames' lengths

  // "ssim=0.7312 delta_e=9.87 flicker=0.42 bytes=312": means per frame.
  std::string line() const;
};
