#pragma once
#include <string>

#include "encode/chip_picture.h"

// How close the chip's picture comes to the source fitted into the picture. The blurred measures compare what an
// eye that can't resolve single pixels sees: a Gaussian blur of sigma 1 pixel on both pictures, so that a dither
// counts as the mix it shows.

// Mean structural similarity of the luminance (1: the same), over 8 x 8 windows 4 pixels apart.
double luminance_ssim(const SourcePicture& source, const ChipPicture& chip);
// Mean CIELAB colour difference (deltaE 1976) per pixel.
double mean_delta_e(const SourcePicture& source, const ChipPicture& chip);

// All the measures of one picture.
struct PictureMeasures {
  double ssim = 0;         // luminance_ssim
  double ssim_blur = 0;    // the same after the blur
  double ms_ssim = 0;      // over 3 scales, each half the last: the fine and the coarse structure alike
  double delta_e = 0;      // mean_delta_e
  double de2000 = 0;       // mean CIEDE2000 per pixel
  double de2000_blur = 0;  // the same after the blur, which mixes the screen's light
};
PictureMeasures measure_picture(const SourcePicture& source, const ChipPicture& chip);

// The measures of a run, frame by frame.
struct QualityTally {
  long frames = 0;
  double ssim = 0, ssim_blur = 0, ms_ssim = 0, delta_e = 0, de2000 = 0, de2000_blur = 0;
  long flicker = 0;  // flickering runs (stability.h), over all frames
  long bytes = 0;    // the compiled frames' lengths

  void add(const PictureMeasures& m);
  // "ssim=0.7312 ssim_blur=0.8120 ms_ssim=0.7905 delta_e=9.87 de2000=7.65 de2000_blur=5.43 flicker=0.42
  // bytes=312": means per frame.
  std::string line() const;
};
