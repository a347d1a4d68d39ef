#include <gtest/gtest.h>

#include <vector>

#include "render/bitmap.h"
#include "x11/cube_dither.h"

namespace {

struct Picture {
  int w, h;
  std::vector<Byte> data24, data8;
  Picture(int w_, int h_)
      : w(w_), h(h_), data24(static_cast<std::size_t>(bitmap_stride(w, 24)) * h),
        data8(static_cast<std::size_t>(bitmap_stride(w, 8)) * h) {}
  // Every pixel (blue, green, red); the row padding gets `padding`, which must never be read as a pixel.
  void fill(Byte b, Byte g, Byte r, Byte padding) {
    std::fill(data24.begin(), data24.end(), padding);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Byte* p = data24.data() + static_cast<std::size_t>(y) * bitmap_stride(w, 24) + 3 * x;
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
  }
  int index(int x, int y) const { return data8[static_cast<std::size_t>(y) * bitmap_stride(w, 8) + x]; }
};

TEST(CubeDitherTest, ColoursOnTheCubeAreExactAndPaddingIsNotRead) {
  Picture p(7, 5);  // 21 bytes of pixels in a 24-byte row
  p.fill(0, 85, 170, 255);
  CubeDither(p.w, p.h).run(p.data24.data(), p.data8.data());
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) EXPECT_EQ(p.index(x, y), 0 + 4 * 1 + 16 * 2) << x << "," << y;
}

TEST(CubeDitherTest, UniformAreasAverageToTheirValue) {
  // Error diffusion keeps the mean: a sign or shift slip drives it to the extremes.
  for (const int v : {30, 100, 128, 200, 240}) {
    Picture p(96, 64);
    p.fill(static_cast<Byte>(v), static_cast<Byte>(v), static_cast<Byte>(v), 0);
    CubeDither(p.w, p.h).run(p.data24.data(), p.data8.data());
    for (int channel = 0; channel < 3; ++channel) {
      const int shift = 2 * channel;  // blue, green, red
      double sum = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) sum += cube_levels[(p.index(x, y) >> shift) & 3];
      EXPECT_NEAR(sum / (p.w * p.h), v, 3.0) << "value " << v << " channel " << channel;
    }
  }
}

}  // namespace
