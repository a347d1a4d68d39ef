#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "encode/method.h"
#include "encode/quality.h"
#include "unit/encode/pictures.h"

namespace {
ChipPicture converted(Method method, const SourcePicture& source) {
  std::vector<Lab> ok;
  source_oklab(source, ok);
  ChipPicture out;
  convert_picture(method, source, ok, out);
  return out;
}

class EveryMethod : public testing::TestWithParam<Method> {};

// Whatever the source, every run of 8 pixels shows at most two colours, and none is the transparent colour 0.
TEST_P(EveryMethod, EveryRunShowsAtMostTwoColoursNoneTransparent) {
  std::mt19937 random(7);
  const SourcePicture noise = painted([&](int, int) {
    return Rgb8{static_cast<Byte>(random()), static_cast<Byte>(random()), static_cast<Byte>(random())};
  });
  const ChipPicture out = converted(GetParam(), noise);
  for (int y = 0; y < picture_height; ++y) {
    for (int x0 = 0; x0 < picture_width; x0 += 8) {
      const std::set<Byte> colours(out.line(y) + x0, out.line(y) + x0 + 8);
      EXPECT_LE(colours.size(), 2u) << "run at " << x0 << "," << y;
      EXPECT_FALSE(colours.contains(0)) << "run at " << x0 << "," << y;
    }
  }
}

// A picture the chip can show as it is comes out unchanged: each run holds two of colours 1 to 15 in a pattern.
TEST_P(EveryMethod, APictureInTheChipsColoursComesOutAsItIs) {
  const auto colour = [](int x, int y) {
    const int run = y * (picture_width / 8) + x / 8;
    const int a = 1 + run % 15, b = 1 + (run / 15 + 7 * y) % 15;
    return (x * 5 + y) % 3 == 0 ? b : a;
  };
  const ChipPicture out = converted(GetParam(), painted([&](int x, int y) { return chip_rgb(colour(x, y)); }));
  for (int y = 0; y < picture_height; ++y)
    for (int x = 0; x < picture_width; ++x) ASSERT_EQ(out.line(y)[x], colour(x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Encode, EveryMethod, testing::ValuesIn(methods),
                         [](const auto& info) { return std::string(method_name(info.param)); });

// A flat grey half way between black (1) and the light grey (14) in Oklab is mixed of the two by the perceptual
// methods, about evenly; the baseline shows one flat colour.
TEST(Method, AGreyBetweenTwoColoursIsMixedOfThem) {
  const SourcePicture grey = painted([](int, int) { return Rgb8{77, 77, 77}; });
  for (const Method method : {Method::ordered, Method::diffusion}) {
    const ChipPicture out = converted(method, grey);
    long light = 0;
    for (const Byte c : out.colours) {
      ASSERT_TRUE(c == 1 || c == 14) << method_name(method) << " shows colour " << int(c);
      light += c == 14;
    }
    EXPECT_NEAR(static_cast<double>(light) / picture_pixels, 0.5, 0.1) << method_name(method);
  }
  const ChipPicture flat = converted(Method::baseline, grey);
  EXPECT_EQ(std::set<Byte>(flat.colours.begin(), flat.colours.end()).size(), 1u);
}

// blended shows pictures better than the baseline by both per-pixel measures: here saturated bars far outside the
// chip's colours above, a sweep of hues darkening downwards below.
TEST(Method, BlendedBeatsTheBaselineOnBothMeasures) {
  constexpr Rgb8 bars[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {191, 0, 192}};
  const SourcePicture source = painted([&](int x, int y) {
    if (y < picture_height / 2) return bars[x * std::size(bars) / picture_width];
    const double hue = 6.0 * x / picture_width, light = 1.0 - 0.8 * (y - picture_height / 2) / (picture_height / 2);
    const auto channel = [&](double centre) {
      const double d = std::min(std::abs(hue - centre), 6.0 - std::abs(hue - centre));
      return static_cast<Byte>(255 * light * std::clamp(2.0 - d, 0.0, 1.0));
    };
    return Rgb8{channel(0), channel(2), channel(4)};
  });
  const ChipPicture chosen = converted(Method::blended, source), baseline = converted(Method::baseline, source);
  EXPECT_GT(luminance_ssim(source, chosen), luminance_ssim(source, baseline));
  EXPECT_LT(mean_delta_e(source, chosen), mean_delta_e(source, baseline));
}
}  // namespace
