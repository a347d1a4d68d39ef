/*
 * Checks line, polygon, rectangle and text drawing on bitmaps, then how pixels are packed, how
 * handles share a store, and how raw rows are scaled. Most drawing tests paint a small 8-bpp
 * bitmap and compare its set of non-zero pixels with a hand-written set, so they must draw in
 * colours other than 0. Polygon fill and clipped text also run on seeded random input beside a
 * slow pixel-by-pixel model, and the two stores are compared byte by byte. The scaling tests pass
 * row(0) and the sizes straight to the scaler, which relies on rows lying one stride apart.
 */
#include "render/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/font.h"

namespace {
using Pixels = std::set<std::pair<int, int>>;

// Every pixel of an 8-bpp bitmap that is not 0.
Pixels inked(const Bitmap& b) {
  // Byte x of a row is pixel x only at 8 bpp; at other depths this index would hit packed or
  // partial pixels.
  Pixels p;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.row(y)[x]) p.insert({x, y});
  return p;
}

// Pixel bits are rounded up to whole bytes and then to a multiple of four: 9 pixels at 4 bpp take
// 36 bits, so 5 bytes, so a stride of 8.
TEST(Bitmap, StrideIsRowBytesPaddedToFour) {
  const struct {
    int w, h, bpp, stride;
  } cases[] = {{192, 128, 1, 24}, {192, 128, 8, 192}, {193, 129, 8, 196}, {1, 1, 24, 4}, {5, 1, 4, 4}, {9, 1, 4, 8}};
  for (const auto& c : cases) EXPECT_EQ(Bitmap(c.w, c.h, c.bpp).stride(), c.stride) << c.w << "x" << c.bpp;
  EXPECT_EQ(Bitmap().stride(), 4);
  EXPECT_EQ(Bitmap().bpp(), 24);
}

TEST(Bitmap, LinesSetTheBresenhamPixels) {
  const struct {
    int x0, y0, x1, y1;
    Pixels expected;
  } cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {4, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
  };
  // Both end pixels belong to a line, so a zero-length line still sets one. From (0, 0) to (3, 1)
  // the decision starts at 2 * 1 - 3 = -1: x steps alone to (1, 0), the decision becomes 1, and
  // the next step also raises y, to (2, 1).
  for (const auto& c : cases) {
    Bitmap b(8, 8, 8);
    b.line(c.x0, c.y0, c.x1, c.y1, 7);
    EXPECT_EQ(inked(b), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST(Bitmap, ALineAndItsReverseMayDifferWhereTheDecisionIsZero) {
  Bitmap forward(8, 8, 8), backward(8, 8, 8);
  // The decision starts at 2 * 2 - 4 = 0, and zero does not step the minor axis. Each direction
  // therefore stays one pixel longer on the row it started from, which gives (1, 0) going forward
  // but (3, 2) coming back.
  forward.line(0, 0, 4, 2, 1);
  backward.line(4, 2, 0, 0, 1);
  EXPECT_EQ(inked(forward), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
  EXPECT_EQ(inked(backward), (Pixels{{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}));
}

TEST(Bitmap, ClippedLinesDrawOnlyTheInsidePart) {
  {
    Bitmap b(10, 10, 8);
    b.line_clipped(-5.0, 2.0, 20.0, 2.0, 1);
    Pixels row2;
    for (int x = 0; x < 10; ++x) row2.insert({x, 2});
    EXPECT_EQ(inked(b), row2);
  }
  // In the last case one end is left of the bitmap and the other above it, so no single side rules
  // out both. Cut at x = 0 the line is at y = 9.25, already above the top row 9, so the remainder
  // must be tested again after the cut.
  const struct {
    double x0, y0, x1, y1;
  } nothing[] = {
      {-5, 1, -1, 8},    // wholly left
      {2, 10, 8, 30},    // wholly above
      {-3, 6, 3, 12.5},  // passes outside the top-left corner after one clipping step
  };
  for (const auto& c : nothing) {
    Bitmap b(10, 10, 8);
    b.line_clipped(c.x0, c.y0, c.x1, c.y1, 1);
    EXPECT_TRUE(inked(b).empty()) << c.x0 << "," << c.y0;
  }
}

TEST(Bitmap, TriangleFillsEachRowBetweenItsEdgePixels) {
  Bitmap b(8, 8, 8);
  const int xs[] = {0, 4, 0}, ys[] = {0, 0, 4};
  b.polygon(xs, ys, 3, 9);
  Pixels expected;
  // The slanted edge from (4, 0) to (0, 4) sets pixel 4 - y in row y, and the fill includes it.
  const int right_end[] = {4, 3, 2, 1, 0};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x <= right_end[y]; ++x) expected.insert({x, y});
  EXPECT_EQ(inked(b), expected);

  Bitmap point(8, 8, 8);
  const int px[] = {3}, py[] = {6};
  point.polygon(px, py, 1, 9);
  EXPECT_EQ(inked(point), (Pixels{{3, 6}}));
  // A count of zero draws nothing, so the pixel from the one-point call stays the only one.
  point.polygon(px, py, 0, 9);
  EXPECT_EQ(inked(point), (Pixels{{3, 6}}));
}

// The fill as a walk of every edge pixel: each row from the leftmost to the rightmost pixel that the Bresenham
// walks of the edges set in it, the closing edge first, each edge in its own direction.
void polygon_by_edge_walk(Bitmap& b, const int* xs, const int* ys, int n, int col) {
  if (n <= 0) return;
  // One span per row, with -1 meaning that no edge has touched the row yet. The vertices must lie
  // inside the bitmap: y indexes this vector unchecked, and an x of -1 would look like an empty
  // span.
  std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(b.height()), {-1, -1});
  int ymin = ys[n - 1], ymax = ys[n - 1];
  auto walk = [&](int x0, int y0, int x1, int y1) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    const int adx = dx * sx, ady = dy * sy;
    const bool x_major = adx >= ady;
    const int major = x_major ? adx : ady, minor = x_major ? ady : adx;
    // One loop serves all eight directions: the major axis steps every time, the minor axis only
    // when the decision d is positive.
    int x = x0, y = y0, d = 2 * minor - major;
    for (int i = 0;; ++i) {
      auto& s = spans[static_cast<std::size_t>(y)];
      s = s.first == -1 ? std::pair{x, x} : std::pair{std::min(s.first, x), std::max(s.second, x)};
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
      // Leaving after the pixel is recorded keeps the end point in the span and lets an edge of
      // length zero record its single pixel.
      if (i == major) break;
      (x_major ? x : y) += x_major ? sx : sy;
      // The test is strict, so a tie stays on the current minor position. Using >= here would move
      // pixels on edges such as (0, 0) to (4, 2) and no longer match the expected lines above.
      if (d > 0) {
        (x_major ? y : x) += x_major ? sy : sx;
        d -= 2 * major;
      }
      d += 2 * minor;
    }
  };
  // With n = 1 this walks from the point to itself and is the only walk made, since the loop below
  // does not run.
  walk(xs[n - 1], ys[n - 1], xs[0], ys[0]);
  for (int i = 0; i + 1 < n; ++i) walk(xs[i], ys[i], xs[i + 1], ys[i + 1]);
  // The edges form a closed chain that moves at most one row per step, so every row from ymin to
  // ymax has a span and -1 is never plotted.
  for (int y = ymin; y <= ymax; ++y)
    for (int x = spans[static_cast<std::size_t>(y)].first; x <= spans[static_cast<std::size_t>(y)].second; ++x)
      b.plot(x, y, col);
}

// Random polygons of 1 to 12 points, convex or not, in boxes from 1 x 1 to the whole bitmap, with repeated
// points and horizontal and vertical edges made common by snapping to a coarse grid.
TEST(Bitmap, PolygonFillSetsThePixelsOfTheEdgeWalk) {
  // The fixed seed makes a failing round repeat exactly, as long as the order of the rng calls
  // below is kept.
  std::mt19937 rng(18);
  constexpr int w = 61, h = 47;
  // Both bitmaps live through all rounds and are never cleared, so polygons pile up and each
  // comparison also covers what earlier rounds left.
  Bitmap fast(w, h, 8), slow(w, h, 8);
  for (int round = 0; round < 20000; ++round) {
    const int n = 1 + static_cast<int>(rng() % 12);
    const int box_w = 1 + static_cast<int>(rng() % w), box_h = 1 + static_cast<int>(rng() % h);
    // The + 1 allows the last position at which the box still fits; a box 61 wide can only start
    // at 0.
    const int left = static_cast<int>(rng() % static_cast<unsigned>(w - box_w + 1));
    const int bottom = static_cast<int>(rng() % static_cast<unsigned>(h - box_h + 1));
    // Gives a grid of 1 to 22. Dividing and multiplying by it below rounds an offset down, so
    // points stay in the box: with a grid of 8, offset 13 becomes 8. A grid of 1 changes nothing.
    const int grid = 1 + static_cast<int>(rng() % 4) * static_cast<int>(rng() % 8);
    std::vector<int> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      xs[static_cast<std::size_t>(i)] = left + static_cast<int>(rng() % static_cast<unsigned>(box_w)) / grid * grid;
      ys[static_cast<std::size_t>(i)] = bottom + static_cast<int>(rng() % static_cast<unsigned>(box_h)) / grid * grid;
    }
    // Runs from 1 to 255 and never repeats in the next round, so a pixel missed over the previous
    // polygon still shows.
    const int col = 1 + round % 255;
    fast.polygon(xs.data(), ys.data(), n, col);
    polygon_by_edge_walk(slow, xs.data(), ys.data(), n, col);
    // The stride is 64 for 61 pixels, so the three padding bytes of each row are compared too and
    // a write past the row's end is caught.
    ASSERT_EQ(std::memcmp(fast.row(0), slow.row(0), static_cast<std::size_t>(fast.stride()) * h), 0)
        << "round " << round << ", " << n << " points";
  }
}

TEST(Bitmap, ClippedPolygonIsCutToTheBitmap) {
  Bitmap b(4, 4, 8);
  // All four corners lie outside, yet the square covers the whole bitmap, so rejecting a polygon
  // by its vertices alone would lose all 16 pixels.
  const double xs[] = {-10, 10, 10, -10}, ys[] = {-10, -10, 10, 10};
  b.polygon_clipped(xs, ys, 4, 5);
  EXPECT_EQ(inked(b).size(), 16u);

  Bitmap outside(4, 4, 8);
  const double ox[] = {5, 9, 7}, oy[] = {0, 0, 3};
  outside.polygon_clipped(ox, oy, 3, 5);
  EXPECT_TRUE(inked(outside).empty());
}

TEST(Bitmap, RectExcludesItsUpperEnds) {
  Bitmap b(12, 12, 8);
  // Equal lower and upper ends leave no column here and no row in the next call.
  b.rect(2, 3, 2, 9, 1);
  b.rect(2, 3, 9, 3, 1);
  EXPECT_TRUE(inked(b).empty());
  b.rect(1, 1, 3, 2, 1);
  EXPECT_EQ(inked(b), (Pixels{{1, 1}, {2, 1}}));
  Bitmap c(4, 4, 8);
  c.rect_clipped(-2, -2, 1, 1, 1);
  // Starts at column 4, the first one past the right edge, so it adds nothing.
  c.rect_clipped(4, 0, 9, 9, 1);
  EXPECT_EQ(inked(c), (Pixels{{0, 0}}));
}

TEST(Bitmap, TextCellsSitOnTheirLowerLeftPixel) {
  Bitmap b(768, 512, 8);
  // The cells end exactly at the top row, 504 + 7 = 511, so they must count as inside. Background
  // 40 is not 0, so inked() sees whole cells and not just the glyph strokes.
  b.print_clipped(0, 504, "ab", 41, 40);
  Pixels cells;
  for (int y = 504; y < 512; ++y)
    for (int x = 0; x < 16; ++x) cells.insert({x, y});
  EXPECT_EQ(inked(b), cells);
  // Every pixel of the cells is ink or background: nothing transparent.
  for (int y = 504; y < 512; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_TRUE(b.row(y)[x] == 41 || b.row(y)[x] == 40);
}

TEST(Bitmap, TransparentBackgroundLeavesPixelsAlone) {
  Bitmap b(8, 8, 8);
  b.clear(3);
  // A space has no ink, so with -1 as background there is nothing to write; the same call with
  // background 40 fills the cell.
  b.print(0, 0, " ", 41, -1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b.row(y)[x], 3);
  b.print(0, 0, " ", 41, 40);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b.row(y)[x], 40);
}

// Text anywhere, wholly inside, across an edge or outside, over a patterned picture: every pixel of each cell
// as the glyph says, through plot_clipped, and nothing else changed.
TEST(Bitmap, ClippedTextSetsEachGlyphPixel) {
  std::mt19937 rng(7);
  constexpr int w = 45, h = 30;
  for (int round = 0; round < 500; ++round) {
    Bitmap fast(w, h, 8), slow(w, h, 8);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) fast.plot(x, y, (x * 7 + y) % 200), slow.plot(x, y, (x * 7 + y) % 200);
    // Starts range over -20 to 49 and -15 to 34, which reaches past all four sides of the 45 x 30
    // bitmap.
    const int x0 = static_cast<int>(rng() % 70) - 20, y0 = static_cast<int>(rng() % 50) - 15;
    const int bg = round % 2 ? -1 : 40;
    std::string text;
    // Codes 32 to 127 are the ones the font holds; a lower one would index before its start.
    for (int i = 1 + static_cast<int>(rng() % 6); i > 0; --i) text += static_cast<char>(32 + rng() % 96);
    fast.print_clipped(x0, y0, text.c_str(), 41, bg);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A glyph is 64 bytes, one per pixel, with its top row first. Bitmap rows count upward,
      // hence y0 + 7 - r: glyph row 0 lands 7 above y0.
      const Byte* glyph = kv_font.data() + (static_cast<unsigned char>(text[i]) - 32) * 64;
      for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) {
          const int x = x0 + 8 * static_cast<int>(i) + k, y = y0 + 7 - r;
          if (glyph[r * 8 + k]) slow.plot_clipped(x, y, 41);
          else if (bg != -1) slow.plot_clipped(x, y, bg);
        }
    }
    ASSERT_EQ(std::memcmp(fast.row(0), slow.row(0), static_cast<std::size_t>(fast.stride()) * h), 0)
        << "\"" << text << "\" at " << x0 << "," << y0;
  }
}

TEST(Bitmap, ClippedTextOutsideTheBitmapDrawsNothing) {
  Bitmap b(16, 16, 8);
  b.print_clipped(-100, -100, "xyz", 41, 40);
  b.print_clipped(20, 0, "xyz", 41, 40);
  EXPECT_TRUE(inked(b).empty());
  // Only the cell's upper right quarter falls inside, in columns and rows 0 to 3.
  b.print_clipped(-4, -4, "W", 41, 40);
  for (const auto& p : inked(b)) EXPECT_TRUE(p.first < 4 && p.second < 4);
}

TEST(Bitmap, HandlesShareOneStore) {
  Bitmap copy;
  {
    Bitmap first(4, 4, 8);
    first.plot(1, 1, 6);
    // Assignment shares the pixels instead of copying them, so what is plotted later through third
    // is also seen through copy. The store must outlive first and third, which end with this
    // block.
    copy = first;
    EXPECT_EQ(first.share_count(), 2);
    Bitmap third(first);
    third.plot(2, 2, 7);
    EXPECT_EQ(first.row(2)[2], 7);
  }
  EXPECT_EQ(copy.share_count(), 1);
  EXPECT_EQ(copy.row(1)[1], 6);
  EXPECT_EQ(copy.row(2)[2], 7);
  const Bitmap& alias = copy;
  // Self-assignment through the last handle: releasing the old store before taking the new one
  // would free the pixels being kept.
  copy = alias;
  EXPECT_EQ(copy.row(1)[1], 6);
  EXPECT_EQ(copy.share_count(), 1);
  copy.set_pal(5, {1, 0, 0});
  Bitmap other = copy;
  EXPECT_EQ(other.pal(5).r, 255);
}

TEST(Bitmap, CallerBufferIsClearedAndUsed) {
  // Five pixels at 8 bpp need a stride of 8, so two rows take 16 bytes, and pixel (4, 1) is byte 8
  // + 4.
  Byte buffer[8 * 2];
  for (Byte& b : buffer) b = 0xAA;
  Bitmap b(5, 2, 8, buffer);
  for (Byte v : buffer) EXPECT_EQ(v, 0);
  b.plot(4, 1, 9);
  EXPECT_EQ(buffer[8 + 4], 9);
}

TEST(Bitmap, PixelsAtEveryDepth) {
  Bitmap one(16, 1, 1);
  one.set_pal(1, {1, 1, 1});
  one.set_pixel(0, 0, 1);
  // The leftmost pixel is the highest bit, so pixel 9 is bit 6 of byte 1, or 0x40. The value 5
  // must set that one bit and leave its neighbours alone.
  one.set_pixel(9, 0, 5);
  EXPECT_EQ(one.row(0)[0], 0x80);
  EXPECT_EQ(one.row(0)[1], 0x40);
  EXPECT_EQ(one.get_pixel(9, 0).g, 1.0);
  one.set_pixel(9, 0, 0);
  EXPECT_EQ(one.row(0)[1], 0x00);

  Bitmap four(4, 1, 4);
  four.set_pixel(0, 0, 0xA);
  four.set_pixel(1, 0, 0x3);
  EXPECT_EQ(four.row(0)[0], 0xA3);

  Bitmap deep(2, 2, 24);
  // Components are scaled by 255 and truncated: 0.5 gives 127.5, stored as 127. Pixel 1 starts at
  // byte 3, and reading it back gives 229 / 255 rather than 0.9.
  deep.set_pixel(1, 1, {0.9, 0.5, 0.1});
  EXPECT_EQ(deep.row(1)[3], 25);   // blue first
  EXPECT_EQ(deep.row(1)[4], 127);
  EXPECT_EQ(deep.row(1)[5], 229);
  deep.set_pixel(0, 0, 2, 1, {1, 1, 1});
  EXPECT_EQ(deep.row(0)[5], 255);
  EXPECT_DOUBLE_EQ(deep.get_pixel(1, 1).r, 229 / 255.0);
}

TEST(Scale, OnePixelBecomesAFourByFourBlock) {
  Bitmap src(192, 128, 1), dst(768, 512, 1);
  // The top bit is pixel 0 of row 0; four times as wide it fills the upper half of the byte, 0xF0,
  // repeated on rows 0 to 3.
  src.row(0)[0] = 0x80;
  ASSERT_EQ(zef_simple_scale(src.row(0), 192, 128, dst.row(0), 768, 512, 1), 0);
  for (int y = 0; y < 512; ++y)
    for (int i = 0; i < 96; ++i) ASSERT_EQ(dst.row(y)[i], (y < 4 && i == 0) ? 0xF0 : 0x00) << y << "," << i;
}

// Whole-factor enlargements take their own path, and rows are stepped without division; every size must still
// sample pixel (x * sw / dw, y * sh / dh), shrinking included.
TEST(Scale, EnlargementsSampleTheNearestRuleAtEveryFactor) {
  const auto bit = [](const Bitmap& b, int x, int y) { return (b.row(y)[x / 8] >> (7 - x % 8)) & 1; };
  std::mt19937 random(3);
  std::uniform_int_distribution<int> byte(0, 255);
  // Mixes whole factors (16 to 64), a fractional one (16 to 40), a 1-bpp source whose width is not
  // whole bytes (12), shrinking, and equal widths with a different height.
  const struct {
    int bpp, sw, sh, dw, dh;
  } cases[] = {{1, 16, 3, 64, 12}, {1, 24, 2, 48, 5}, {1, 8, 1, 64, 1}, {1, 16, 2, 48, 4},
               {1, 12, 2, 48, 4},  {1, 16, 2, 40, 4}, {8, 5, 3, 20, 12}, {8, 6, 2, 18, 5},
               {8, 20, 13, 7, 5},  {8, 7, 9, 3, 4},   {1, 16, 9, 48, 4}, {8, 9, 7, 9, 11}};
  for (const auto& c : cases) {
    Bitmap src(c.sw, c.sh, c.bpp), dst(c.dw, c.dh, c.bpp);
    // Fills the padding as well, so a sample taken beyond the row's last pixel is likely to show.
    for (int y = 0; y < c.sh; ++y)
      for (int i = 0; i < src.stride(); ++i) src.row(y)[i] = static_cast<Byte>(byte(random));
    ASSERT_EQ(zef_simple_scale(src.row(0), c.sw, c.sh, dst.row(0), c.dw, c.dh, c.bpp), 0);
    for (int y = 0; y < c.dh; ++y) {
      for (int x = 0; x < c.dw; ++x) {
        // Integer division rounds down: from 16 to 40 pixels, x = 2 samples 32 / 40 = 0 and x = 3
        // samples 48 / 40 = 1.
        const int sx = x * c.sw / c.dw, sy = y * c.sh / c.dh;
        if (c.bpp == 1)
          ASSERT_EQ(bit(dst, x, y), bit(src, sx, sy)) << c.sw << "->" << c.dw << " at " << x << "," << y;
        else
          ASSERT_EQ(dst.row(y)[x], src.row(sy)[sx]) << c.sw << "->" << c.dw << " at " << x << "," << y;
      }
    }
  }
}

TEST(Scale, EveryDepthSamplesNearestPixels) {
  Bitmap src8(3, 2, 8), dst8(6, 4, 8);
  const Byte values[2][3] = {{1, 2, 3}, {4, 5, 6}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src8.plot(x, y, values[y][x]);
  zef_simple_scale(src8.row(0), 3, 2, dst8.row(0), 6, 4, 8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst8.row(y)[x], values[y / 2][x / 2]);

  Bitmap src4(2, 1, 4), dst4(4, 1, 4);
  // Pixels 1 and F share one byte; doubled, each fills a byte of its own.
  src4.row(0)[0] = 0x1F;
  zef_simple_scale(src4.row(0), 2, 1, dst4.row(0), 4, 1, 4);
  EXPECT_EQ(dst4.row(0)[0], 0x11);
  EXPECT_EQ(dst4.row(0)[1], 0xFF);

  Bitmap src24(1, 1, 24), dst24(2, 1, 24);
  src24.set_pixel(0, 0, {1, 0, 0});
  zef_simple_scale(src24.row(0), 1, 1, dst24.row(0), 2, 1, 24);
  EXPECT_EQ(dst24.row(0)[2], 255);
  EXPECT_EQ(dst24.row(0)[5], 255);

  // Equal widths copy whole rows; a taller destination repeats them.
  Bitmap same(8, 1, 1), tall(8, 2, 1);
  same.row(0)[0] = 0x5A;
  zef_simple_scale(same.row(0), 8, 1, tall.row(0), 8, 2, 1);
  EXPECT_EQ(tall.row(0)[0], 0x5A);
  EXPECT_EQ(tall.row(1)[0], 0x5A);
}
}  // namespace
