#include "encode/quality.h"

#include <gtest/gtest.h>

#include <cmath>

#include "encode/ciede2000.h"
#include "encode/linear_light.h"
#include "unit/encode/pictures.h"

namespace {
// A chip picture of one colour everywhere.
ChipPicture flat(Byte c) {
  ChipPicture p;
  std::fill(p.colours.begin(), p.colours.end(), c);
  return p;
}

TEST(Quality, SsimAndDeltaEOfPicturesAReaderCanCheck) {
  // Stripes of the chip's colours 1 to 15, eight pixels wide, shown as themselves.
  const auto stripe = [](int x) { return static_cast<Byte>(1 + x / 8 % 15); };
  const SourcePicture stripes = painted([&](int x, int) { return chip_rgb(stripe(x)); });
  ChipPicture same;
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x) same.line(y)[x] = stripe(x);
  EXPECT_DOUBLE_EQ(luminance_ssim(stripes, same), 1.0);
  EXPECT_NEAR(mean_delta_e(stripes, same), 0.0, 1e-6);

  // Black shown as white: CIELAB's whole lightness apart, and nothing alike.
  const SourcePicture black = painted([](int, int) { return Rgb8{0, 0, 0}; });
  EXPECT_NEAR(mean_delta_e(black, flat(15)), 100.0, 0.01);
  EXPECT_LT(luminance_ssim(black, flat(15)), 0.001);
}

TEST(Quality, EveryMeasureOfAPictureShownAsItself) {
  const auto colour = [](int x, int y) { return static_cast<Byte>(1 + (x / 3 + y / 5 * 7) % 15); };
  const SourcePicture source = painted([&](int x, int y) { return chip_rgb(colour(x, y)); });
  ChipPicture same;
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x) same.line(y)[x] = colour(x, y);
  const PictureMeasures m = measure_picture(source, same);
  EXPECT_DOUBLE_EQ(m.ssim, 1.0);
  EXPECT_DOUBLE_EQ(m.ssim_blur, 1.0);
  EXPECT_DOUBLE_EQ(m.ms_ssim, 1.0);
  EXPECT_NEAR(m.delta_e, 0.0, 1e-6);
  EXPECT_NEAR(m.de2000, 0.0, 1e-4);
  EXPECT_NEAR(m.de2000_blur, 0.0, 1e-4);
}

TEST(Quality, FlatPicturesDifferOnlyInTheirMeans) {
  // Without contrast, SSIM is the mean's term alone, (2ab + c1) / (a^2 + b^2 + c1), at every window and after the
  // blur; MS-SSIM keeps it only at its coarsest scale, to that scale's power of 0.3001 / 0.6305.
  const Rgb8 grey{100, 100, 100};
  const SourcePicture source = painted([&](int, int) { return grey; });
  const Rgb8 shown = chip_rgb(14);  // the chip's grey
  const double a = 100, b = 0.299 * shown.r + 0.587 * shown.g + 0.114 * shown.b, c1 = 2.55 * 2.55;
  const double ssim = (2 * a * b + c1) / (a * a + b * b + c1);
  const PictureMeasures m = measure_picture(source, flat(14));
  EXPECT_NEAR(m.ssim, ssim, 1e-12);
  EXPECT_NEAR(m.ssim_blur, ssim, 1e-12);
  EXPECT_NEAR(m.ms_ssim, std::pow(ssim, 0.3001 / 0.6305), 1e-12);
  const double de2000 = ciede2000(cielab(grey.r, grey.g, grey.b), cielab(shown.r, shown.g, shown.b));
  EXPECT_NEAR(m.de2000, de2000, 1e-3);
  EXPECT_NEAR(m.de2000_blur, de2000, 1e-3);
}

TEST(Quality, ABlurredDitherIsTheGreyItsLightMixes) {
  // Black and white pixels in a checkerboard against the grey of half their light: far apart pixel by pixel,
  // close once both are blurred, as an eye sees them. Blurring the sRGB values would mix them to a darker grey.
  const double half = (linear_light(chip_rgb(1).r) + linear_light(chip_rgb(15).r)) / 2;
  Byte g = 0;
  while (linear_light(g) < half) ++g;
  const SourcePicture grey = painted([&](int, int) { return Rgb8{g, g, g}; });
  ChipPicture checkerboard;
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x) checkerboard.line(y)[x] = (x + y) % 2 ? 15 : 1;
  const PictureMeasures m = measure_picture(grey, checkerboard);
  EXPECT_GT(m.de2000, 30.0);
  EXPECT_LT(m.de2000_blur, 2.0);
  EXPECT_LT(m.ssim, 0.1);
  EXPECT_GT(m.ssim_blur, 0.5);
}

TEST(Quality, TheLineNamesEachMeanPerFrame) {
  QualityTally tally;
  tally.add({0.5, 0.6, 0.7, 10, 8, 6});
  tally.add({0.7, 0.8, 0.9, 20, 12, 10});
  tally.frames = 2, tally.flicker = 3, tally.bytes = 500;
  EXPECT_EQ(tally.line(),
            "ssim=0.6000 ssim_blur=0.7000 ms_ssim=0.8000 delta_e=15.00 de2000=10.00 de2000_blur=8.00 flicker=1.50 "
            "bytes=250");
}
}  // namespace
