/*
 * Holds three tables indexed by render palette index to one list: the colours palette8 stores, the
 * texture levels in col2dither and the VDP bytes in col2vdpcol. The rows give the expected values
 * up to colour::count, a second test demands zeros from there to 255, and the last one fixes the
 * distances between named colours. Changing a scene colour therefore means changing its row here
 * as well.
 */
#include "chip/scene_colours.h"

#include <gtest/gtest.h>

#include "chip/dither.h"
#include "chip/palette.h"
#include "chip/reduce.h"

namespace {
// Every render palette index as the main window, the monochrome picture and the VDP picture see it: 8-bit
// colour, texture level, and the VDP colour with its crease group in the high nibble.
struct Row {
  int index, r, g, b, level, vdp;
};
// The greens from 44 on repeat their RGB every four rows while the group keeps rising: 44 and 48
// are both 0, 204, 0, but 0x12 and 0x52, so they look alike in the main window and still crease in
// the VDP picture.
constexpr Row rows[] = {
    {0, 127, 178, 229, 7, 0x07},  {1, 25, 127, 25, 2, 0x0C},    {2, 153, 153, 153, 1, 0x0E},
    {3, 229, 229, 229, 12, 0x0F}, {4, 229, 0, 0, 0, 0x06},      {5, 204, 0, 0, 0, 0x08},
    {6, 178, 0, 0, 0, 0x09},      {7, 229, 0, 0, 0, 0x06},      {8, 204, 0, 0, 0, 0x08},
    {9, 178, 0, 0, 0, 0x06},      {10, 204, 204, 204, 12, 0x0F}, {11, 153, 0, 0, 0, 0x0D},
    {12, 127, 0, 0, 0, 0x08},     {13, 102, 0, 0, 0, 0x09},     {14, 25, 25, 25, 0, 0x01},
    {15, 229, 229, 229, 12, 0x0F}, {16, 127, 127, 127, 3, 0x0E}, {17, 153, 102, 51, 10, 0x06},
    {18, 178, 127, 76, 9, 0x08},  {19, 229, 153, 76, 6, 0x09},  {20, 153, 153, 76, 10, 0x04},
    {21, 102, 102, 51, 9, 0x05},  {22, 51, 51, 25, 6, 0x01},    {23, 153, 153, 76, 10, 0x04},
    {24, 102, 102, 51, 9, 0x05},  {25, 51, 51, 25, 6, 0x01},    {26, 153, 153, 76, 10, 0x04},
    {27, 102, 102, 51, 9, 0x05},  {28, 51, 51, 25, 6, 0x0D},    {29, 255, 0, 0, 4, 0x08},
    {30, 0, 255, 0, 4, 0x02},     {31, 0, 0, 255, 4, 0x04},     {32, 255, 255, 0, 4, 0x0B},
    {33, 255, 0, 255, 4, 0x0D},   {34, 0, 255, 255, 4, 0x07},   {35, 127, 127, 127, 4, 0x0E},
    {36, 255, 255, 255, 4, 0x0F}, {37, 229, 229, 0, 5, 0x0B},   {38, 204, 204, 0, 5, 0x0A},
    {39, 178, 178, 0, 5, 0x0E},   {40, 0, 0, 0, 0, 0x01},       {41, 255, 255, 255, 12, 0x0F},
    {42, 0, 51, 204, 0, 0x04},    {43, 204, 204, 76, 11, 0x0B}, {44, 0, 204, 0, 8, 0x12},
    {45, 0, 178, 0, 8, 0x22},     {46, 0, 153, 0, 8, 0x32},     {47, 0, 229, 0, 8, 0x42},
    {48, 0, 204, 0, 8, 0x52},     {49, 0, 178, 0, 8, 0x62},     {50, 0, 153, 0, 8, 0x72},
    {51, 0, 229, 0, 8, 0x82},     {52, 0, 204, 0, 8, 0x92},     {53, 0, 178, 0, 8, 0xA2},
    {54, 0, 153, 0, 8, 0xB2},     {55, 0, 229, 0, 8, 0xC2},
};

TEST(SceneColours, EveryRowAgreesInAllThreePictures) {
  // This compares counts only. Each row is looked up by its own index, so a repeated index would
  // leave another colour unchecked.
  static_assert(std::size(rows) == colour::count);
  Bitmap b(1, 1, 8);
  palette8(b);
  for (const Row& row : rows) {
    EXPECT_EQ(b.pal(row.index).r, row.r) << "index " << row.index;
    EXPECT_EQ(b.pal(row.index).g, row.g) << "index " << row.index;
    EXPECT_EQ(b.pal(row.index).b, row.b) << "index " << row.index;
    EXPECT_EQ(col2dither[row.index], row.level) << "index " << row.index;
    EXPECT_EQ(col2vdpcol[row.index], row.vdp) << "index " << row.index;
  }
}

TEST(SceneColours, IndicesBeyondTheSceneAreBlackUntexturedAndVdpBlack) {
  Bitmap b(1, 1, 8);
  palette8(b);
  for (int i = colour::count; i < 256; ++i) {
    EXPECT_EQ(b.pal(i).r + b.pal(i).g + b.pal(i).b, 0) << "index " << i;
    EXPECT_EQ(col2dither[i], 0) << "index " << i;
    EXPECT_EQ(col2vdpcol[i], 0) << "index " << i;
  }
}

// The models reach some colours by offset from a named one: station roofs by id, hill sides and tops by set.
TEST(SceneColours, RunsTheModelsCountOnStayInOrder) {
  // Adding an offset to a named colour works only while the run stays unbroken; the hill sets are
  // four apart, with the first hill's top three after its side.
  EXPECT_EQ(colour::roof_red + 7, colour::roof_white);
  EXPECT_EQ(colour::hill_side + 3, colour::hill_top);
  EXPECT_EQ(colour::hill_side + 4, colour::hill2_side);
  EXPECT_EQ(colour::hill_side + 8, colour::hill3_side);
  // These are pinned to their numbers, which the rows above list by index: 41 is white and 40
  // black.
  EXPECT_EQ(colour::text, 41);
  EXPECT_EQ(colour::text_background, 40);
  EXPECT_EQ(colour::water, 42);
  EXPECT_EQ(colour::sand, 43);
}
}  // namespace
