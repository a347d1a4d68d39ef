#include <gtest/gtest.h>

#include "encode/quality.h"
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
}  // namespace
