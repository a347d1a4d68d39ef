#include "chip/dither.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

namespace {
constexpr int w = 192, h = 128;

class Dither : public testing::Test {
 protected:
  void SetUp() override { source.clear(40); }  // level 0: black wherever no outline is drawn
  void run() { dither(source.row(0), picture.row(0), w, h); }
  bool white(int x, int y) const { return (picture.row(y)[x / 8] >> (7 - x % 8)) & 1; }
  std::vector<std::pair<int, int>> white_pixels() const {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (white(x, y)) found.emplace_back(x, y);
    return found;
  }

  Bitmap source{w + 1, h + 1, 8};
  Bitmap picture{w, h, 1};
};

struct Fill {
  int index;
  std::array<Byte, 4> rows;
};

TEST_F(Dither, FacesRepeatTheirPatternOnTheGrid) {
  const Fill fills[] = {
      {0, {0x66, 0x99, 0x66, 0x99}},   // sky
      {1, {0x55, 0x00, 0x55, 0x00}},   // ground
      {2, {0x00, 0x44, 0x00, 0x11}},   // tile
      {16, {0xAA, 0x00, 0xAA, 0x00}},  // the level-3 grey
      {19, {0x55, 0xAA, 0x55, 0xAA}},
      {37, {0xAA, 0x44, 0xAA, 0x00}},
      {43, {0x55, 0xFF, 0x55, 0xFF}},
      {44, {0x55, 0xAA, 0xAA, 0x55}},
      {55, {0x55, 0xAA, 0xAA, 0x55}},
      {41, {0xFF, 0xFF, 0xFF, 0xFF}},
      {56, {0x00, 0x00, 0x00, 0x00}},  // beyond the palette: black
      {255, {0x00, 0x00, 0x00, 0x00}},
  };
  for (const Fill& f : fills) {
    source.clear(f.index);
    run();
    for (int y = 0; y < h; ++y)
      for (int b = 0; b < w / 8; ++b) ASSERT_EQ(picture.row(y)[b], f.rows[y % 4]) << f.index << " row " << y;
  }
}

struct OddPixel {
  int x, y;
  std::vector<std::pair<int, int>> white;
};

TEST_F(Dither, OddPixelIsOutlinedOnItsLeftAndBelow) {
  const OddPixel cases[] = {
      {50, 60, {{50, 59}, {49, 60}, {50, 60}}},
      {8, 1, {{8, 0}, {7, 1}, {8, 1}}},  // the pixel to its left lies in the previous byte
      {0, 0, {{0, 0}}},                  // nothing lies left of or below the corner
      {w, 20, {{w - 1, 20}}},            // the extra column is only a neighbour
      {30, h, {{30, h - 1}}},            // the extra row is only a neighbour
  };
  for (const OddPixel& c : cases) {
    source.clear(40);
    source.plot(c.x, c.y, 60);  // black inside, like the background
    run();
    EXPECT_EQ(white_pixels(), c.white) << c.x << "," << c.y;
  }
}

TEST_F(Dither, BoundaryBetweenFacesIsOneWhiteLine) {
  // Ground left of column 100, sky from it on: only the last ground column turns white.
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x) source.plot(x, y, x < 100 ? 1 : 0);
  run();
  const auto pattern_bit = [](int level, int x, int y) { return (dither_patterns[level][y % 4] >> (7 - x % 8)) & 1; };
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(white(98, y), pattern_bit(2, 98, y)) << y;
    EXPECT_TRUE(white(99, y)) << y;
    EXPECT_EQ(white(100, y), pattern_bit(7, 100, y)) << y;
  }
}
// The dither rule pixel by pixel, to hold the vector path to it on busy pictures; 200 pixels wide, the last run
// of eight goes alone.
TEST(DitherProperty, MatchesThePixelRuleOnRandomFaces) {
  std::mt19937 rng(11);
  for (const int width : {w, 200}) {
    std::uniform_int_distribution<int> index(0, 60), coord(0, width), size(1, 30);
    Bitmap source(width + 1, h + 1, 8), picture(width, h, 1);
    for (int round = 0; round < 50; ++round) {
      source.clear(round);
      for (int i = 0; i < 40; ++i) {
        const int x0 = coord(rng), y0 = coord(rng) % (h + 1);
        source.rect_clipped(x0, y0, x0 + size(rng), y0 + size(rng), index(rng));
      }
      dither(source.row(0), picture.row(0), width, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < width; ++x) {
          const Byte p = source.row(y)[x];
          const bool outline = p != source.row(y)[x + 1] || p != source.row(y + 1)[x];
          const bool expected = outline || ((dither_patterns[col2dither[p]][y % 4] >> (7 - x % 8)) & 1);
          ASSERT_EQ((picture.row(y)[x / 8] >> (7 - x % 8)) & 1, expected)
              << x << "," << y << " round " << round << ", " << width << " wide";
        }
    }
  }
}
}  // namespace
