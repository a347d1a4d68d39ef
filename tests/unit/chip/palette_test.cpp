/*
 * Checks the colours that palette8, palette1 and palette4 store in a bitmap: each test fills the
 * palette of a tiny bitmap, then reads chosen entries back through expect_entries.
 */
#include "chip/palette.h"

#include <gtest/gtest.h>

namespace {
struct Expected {
  int index, r, g, b;
};

void expect_entries(const Bitmap& b, std::initializer_list<Expected> entries) {
  for (const auto& e : entries) {
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each
    // wrong channel with its entry number.
    EXPECT_EQ(b.pal(e.index).r, e.r) << "entry " << e.index;
    EXPECT_EQ(b.pal(e.index).g, e.g) << "entry " << e.index;
    EXPECT_EQ(b.pal(e.index).b, e.b) << "entry " << e.index;
  }
}

TEST(Palette, RenderPaletteTruncatesFractions) {
  Bitmap b(1, 1, 8);
  palette8(b);
  // 0.9 stores 229, 0.7 178, 0.5 127: the fraction times 255, truncated.
  expect_entries(b, {{0, 127, 178, 229}, {1, 25, 127, 25},  {4, 229, 0, 0},     {7, 229, 0, 0},
                     {13, 102, 0, 0},    {19, 229, 153, 76}, {28, 51, 51, 25},  {40, 0, 0, 0},
                     {41, 255, 255, 255}, {42, 0, 51, 204},  {43, 204, 204, 76}, {47, 0, 229, 0},
                     {52, 0, 204, 0},    {55, 0, 229, 0}});
  // Entries 56 to 255 lie past the scene's colours and must be black.
  for (int i = 56; i < 256; ++i) expect_entries(b, {{i, 0, 0, 0}});
}

TEST(Palette, MonochromeAndVdpPalettes) {
  Bitmap mono(1, 1, 1);
  palette1(mono);
  expect_entries(mono, {{0, 0, 0, 0}, {1, 255, 255, 255}});

  Bitmap vdp(1, 1, 8);
  palette4(vdp);
  // Entry 16, just past the sixteen VDP colours, must be black.
  expect_entries(vdp, {{0, 0, 0, 0},       {1, 0, 0, 0},       {2, 71, 183, 59},   {4, 93, 78, 255},
                       {7, 93, 200, 237},  {9, 251, 143, 108}, {12, 62, 159, 47},  {13, 182, 100, 199},
                       {14, 204, 204, 204}, {15, 255, 255, 255}, {16, 0, 0, 0}});
}
}  // namespace
