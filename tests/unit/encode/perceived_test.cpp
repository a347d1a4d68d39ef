#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "encode/method.h"
#include "encode/quality.h"
#include "encode/video_input.h"
#include "unit/encode/pictures.h"

namespace {
ChipPicture perceived(const SourcePicture& source) {
  std::vector<Lab> ok;
  source_oklab(source, ok);
  ChipPicture out;
  convert_picture(Method::perceived, source, ok, out);
  return out;
}

// Where the chip has no colour near the source, the hue is kept: a grey is mixed of black, grey and white, a dusk
// sky stays in the blues, black stays black.
TEST(Perceived, KeepsTheHueWhereTheChipHasNoNearColour) {
  struct Case {
    const char* name;
    std::function<Rgb8(int, int)> paint;
    std::set<Byte> allowed;
  };
  const Case cases[] = {
      {"a grey ramp, black to white",
       [](int x, int) {
         const auto v = static_cast<Byte>(x * 255 / (picture_width - 1));
         return Rgb8{v, v, v};
       },
       {black, grey, white}},
      {"a flat dusk blue",
       [](int, int) {
         return Rgb8{69, 82, 108};
       },
       {black, dark_blue, light_blue, cyan, grey, white}},
      {"a grey in shade",
       [](int, int) {
         return Rgb8{113, 112, 108};
       },
       {black, grey, white}},
      {"pure black",
       [](int, int) {
         return Rgb8{0, 0, 0};
       },
       {black}},
  };
  for (const Case& c : cases) {
    const ChipPicture out = perceived(painted(c.paint));
    std::set<Byte> shown(out.colours.begin(), out.colours.end());
    for (const Byte colour : shown)
      EXPECT_TRUE(c.allowed.contains(colour)) << c.name << " shows colour " << int(colour);
  }
}

// Waves a few pixels long, in grey and in colours of no near chip colour: the means of neighbouring pixels, which
// the eye sees and MS-SSIM's coarser scales weigh most, follow the source's waves (with each pixel's blur alone,
// the figures were 0.832, 0.933 and 0.773).
TEST(Perceived, TheMeansOfNeighbouringPixelsFollowTheSource) {
  struct Case {
    const char* name;
    Rgb8 low, high;
    double least_ms_ssim;
  };
  const Case cases[] = {
      {"grey", {40, 40, 40}, {200, 200, 200}, 0.840},
      {"skin", {120, 80, 60}, {230, 180, 150}, 0.937},
      {"dusk", {30, 40, 70}, {110, 130, 170}, 0.785},
  };
  for (const Case& c : cases) {
    const SourcePicture source = painted([&](int x, int y) {
      const double t = 0.5 + 0.25 * (std::sin(x / 1.9) + std::sin(y / 2.3 + x / 7.0));
      const auto mix = [&](Byte l, Byte h) { return static_cast<Byte>(std::lround(l + t * (h - l))); };
      return Rgb8{mix(c.low.r, c.high.r), mix(c.low.g, c.high.g), mix(c.low.b, c.high.b)};
    });
    const double ms_ssim = measure_picture(source, perceived(source)).ms_ssim;
    EXPECT_GE(ms_ssim, c.least_ms_ssim) << c.name;
  }
}

// The first frame of a clip of a white cockatoo in shade: the bird's plumage, a warm grey, is not shown red or
// brown, as the nearest colours would show it.
TEST(Perceived, AWhiteBirdInShadeIsNotShownRed) {
  const std::string clip = "/usr/lib/python3/dist-packages/imageio/resources/images/cockatoo.mp4";
  if (!std::filesystem::exists(clip)) GTEST_SKIP() << clip << " is not installed (Debian's python3-imageio)";
  VideoInput input;
  ASSERT_TRUE(input.open(clip, 25, false, 0).ok());
  SourcePicture frame;
  double seconds = 0;
  ASSERT_TRUE(input.next(frame, seconds));
  const ChipPicture out = perceived(frame);
  // The plumage, from the top left of the picture: 60 x 35 pixels below the bar.
  long pixels = 0, red = 0;
  for (int y = 20; y < 55; ++y) {
    for (int x = 70; x < 130; ++x, ++pixels) {
      const Byte c = out.line(y)[x];
      red += c == dark_red || c == medium_red || c == light_red;
    }
  }
  EXPECT_LE(static_cast<double>(red) / pixels, 0.05);
}
}  // namespace
