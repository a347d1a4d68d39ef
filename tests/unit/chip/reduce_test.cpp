/*
 * Holds reduce and creases to their rules. reduce turns each render index into a byte with the VDP
 * colour in the low nibble and a crease group in the high one; creases then compares each byte
 * with its right and upper neighbours and writes plain colours, with a line where two groups of
 * one colour meet. Because of those neighbours the input is one column and one row larger than the
 * picture, and reduce has to run first.
 */
#include "chip/reduce.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {
constexpr int w = 192, h = 128;

TEST(Reduce, MapsRenderIndicesToColourAndGroup) {
  const std::pair<int, int> cases[] = {
      {0, 0x07}, {1, 0x0C}, {14, 0x01}, {22, 0x01}, {28, 0x0D}, {43, 0x0B},
      {44, 0x12}, {45, 0x22}, {55, 0xC2}, {56, 0x00}, {255, 0x00},
  };
  Bitmap picture(w + 1, h + 1, 8);
  for (const auto& [index, value] : cases) {
    picture.clear(index);
    // Source and destination are the same rows, so this also covers reducing in place.
    reduce(picture.row(0), picture.row(0), w + 1, h + 1);
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) ASSERT_EQ(picture.row(y)[x], value) << index << " at " << x << "," << y;
  }
}

// Two faces split at column 100 (left | right) or at stored row 50 (below | above), reduced and creased.
class Creases : public testing::Test {
 protected:
  void draw(int left_or_below, int right_or_above, bool vertical_split) {
    // Fills the extra column and row too, so nothing of an earlier case is left when the bitmaps
    // are reused.
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) source.plot(x, y, (vertical_split ? x < 100 : y < 50) ? left_or_below : right_or_above);
  }
  void run() {
    reduce(source.row(0), reduced.row(0), w + 1, h + 1);
    creases(reduced.row(0), picture.row(0), w, h);
  }
  int at(int x, int y) const { return picture.row(y)[x]; }

  Bitmap source{w + 1, h + 1, 8};
  Bitmap reduced{w + 1, h + 1, 8};
  Bitmap picture{w, h, 8};
};

struct FacePair {
  const char* name;
  int first, second;
  int colour_first, colour_second, line;  // line: the colour on the boundary's first side
};

TEST_F(Creases, LineOnlyBetweenGroupsOfOneColour) {
  // 44 reduces to 0x12 and 45 to 0x22: colour 2 in groups 1 and 2, so a crease in colour 12. 4 and
  // 7 both reduce to 0x06, one group, so no line.
  const FacePair cases[] = {
      {"greens 44 and 45 crease in colour 12", 44, 45, 2, 2, 12},
      {"reds 4 and 7 merge", 4, 7, 6, 6, 6},
      {"green 30 (group 0) beside green 44", 30, 44, 2, 2, 12},
      {"different colours draw nothing", 44, 1, 2, 12, 2},
      {"beyond the palette is colour 0", 56, 200, 0, 0, 0},
  };
  for (const FacePair& c : cases)
    for (bool vertical : {true, false}) {
      draw(c.first, c.second, vertical);
      run();
      // Vertical split: the line is column 99. Horizontal: stored row 49 (the lower side).
      for (int i = 0; i < (vertical ? h : w); ++i) {
        const int x = vertical ? 99 : i, y = vertical ? i : 49;
        ASSERT_EQ(at(x, y), c.line) << c.name << (vertical ? " column" : " row");
        ASSERT_EQ(at(vertical ? 98 : x, vertical ? y : 48), c.colour_first) << c.name;
        ASSERT_EQ(at(vertical ? 100 : x, vertical ? y : 50), c.colour_second) << c.name;
      }
    }
}

// Column w - 1 holds 44 and sees 45 to its right; row h - 1 sees 46 above. The corner (w, h),
// plotted twice, is no picture pixel's neighbour.
TEST_F(Creases, ExtraColumnAndRowAreOnlyNeighbours) {
  source.clear(44);
  for (int y = 0; y <= h; ++y) source.plot(w, y, 45);
  for (int x = 0; x <= w; ++x) source.plot(x, h, 46);
  run();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(at(x, y), x == w - 1 || y == h - 1 ? 12 : 2) << x << "," << y;
}
}  // namespace

namespace {
// The crease rule pixel by pixel, to hold the vector path to it on busy pictures; 200 pixels wide, the last eight
// go one by one.
TEST(CreasesProperty, MatchesThePixelRuleOnRandomFaces) {
  std::mt19937 rng(7);
  for (const int width : {w, 200}) {
    std::uniform_int_distribution<int> index(0, 60), coord(0, width), size(1, 12);
    for (int round = 0; round < 50; ++round) {
      Bitmap source(width + 1, h + 1, 8), picture(width, h, 8);
      // 44 to 55 are colour 2 in groups 1 to 12, so faces drawn in those indices can crease
      // against the ground.
      source.clear(44 + round % 12);
      for (int i = 0; i < 200; ++i) {
        const int x0 = coord(rng), y0 = coord(rng) % (h + 1);
        source.rect_clipped(x0, y0, x0 + size(rng), y0 + size(rng), index(rng));
      }
      // reduce overwrites source, so the render indices are copied first to compare against.
      const std::vector<Byte> render(source.row(0), source.row(0) + static_cast<long>(source.stride()) * (h + 1));
      reduce(source.row(0), source.row(0), width + 1, h + 1);
      for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= width; ++x)
          ASSERT_EQ(source.row(y)[x], col2vdpcol[render[static_cast<std::size_t>(y * source.stride() + x)]])
              << x << "," << y;
      creases(source.row(0), picture.row(0), width, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < width; ++x) {
          const int p = source.row(y)[x], r = source.row(y)[x + 1], a = source.row(y + 1)[x];
          // 0x12 beside 0x22 is a crease; 0x12 beside 0x06 differs in colour and is not.
          const bool crease =
              ((p & 15) == (r & 15) && (p >> 4) != (r >> 4)) || ((p & 15) == (a & 15) && (p >> 4) != (a >> 4));
          ASSERT_EQ(picture.row(y)[x], crease ? vdpcol_crease[p & 15] : p & 15)
              << x << "," << y << " round " << round << ", " << width << " wide";
        }
    }
  }
}
}  // namespace
