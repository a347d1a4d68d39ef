#include "encode/gaussian_blur.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {
TEST(GaussianBlur, WeightsSumToOneAndFallOffEvenly) {
  for (const double sigma : {0.5, 1.0, 2.5}) {
    const std::vector<double> w = gaussian_weights(sigma);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), 1.0, 1e-12) << sigma;
    const std::size_t centre = w.size() / 2;
    for (std::size_t i = 1; i <= centre; ++i) {
      EXPECT_EQ(w[centre - i], w[centre + i]) << sigma;
      EXPECT_LT(w[centre + i], w[centre + i - 1]) << sigma;
    }
  }
  EXPECT_EQ(gaussian_weights(1.0).size(), 7u);  // 3 sigma each side
}

TEST(GaussianBlur, APointSpreadsAsTheWeightsInBothDirections) {
  constexpr int size = 11, centre = 5;
  std::vector<double> plane(size * size, 0.0);
  plane[centre * size + centre] = 1;
  gaussian_blur(plane, size, size, 1.0);
  const std::vector<double> w = gaussian_weights(1.0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int dx = x - centre + 3, dy = y - centre + 3;
      const double expected = dx >= 0 && dx < 7 && dy >= 0 && dy < 7 ? w[dx] * w[dy] : 0;
      EXPECT_NEAR(plane[y * size + x], expected, 1e-12) << x << ", " << y;
    }
  }
}

TEST(GaussianBlur, TheBordersRepeatTheEdgePixels) {
  // A flat plane stays flat to its corners: nothing past the edge darkens it.
  std::vector<double> flat(5 * 4, 200.0);
  gaussian_blur(flat, 5, 4, 1.0);
  for (const double v : flat) EXPECT_NEAR(v, 200.0, 1e-9);

  // A lit first column: its pixels keep the weights of their own side and the repeated pixels past it.
  constexpr int width = 6;
  std::vector<double> line(width, 0.0);
  line[0] = 1;
  gaussian_blur(line, width, 1, 1.0);
  const std::vector<double> w = gaussian_weights(1.0);
  EXPECT_NEAR(line[0], w[0] + w[1] + w[2] + w[3], 1e-12);
  EXPECT_NEAR(line[1], w[0] + w[1] + w[2], 1e-12);
  EXPECT_NEAR(line[3], w[0], 1e-12);
  EXPECT_EQ(line[4], 0.0);
}
}  // namespace
