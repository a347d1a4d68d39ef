/*
 * Runs random and hand-made renders through vdp_convert and checks the name, pattern and colour
 * tables it fills. The random test decodes the tables back to pixels and compares them with the
 * picture vdp_convert wrote in the same call, so it proves that the two agree, not that the
 * colours are right. The fixed test pins table order and colours.
 */
#include "chip/convert.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "chip/vdp_chip.h"
#include "render/bitmap.h"
#include "support/vdp_decode.h"

namespace {
TEST(VdpConvert, RandomRendersBecomeTablesThatShowTheHealedPicture) {
  std::mt19937 rng(1215);
  std::uniform_int_distribution<int> index(0, 60), coord(0, 192), size(1, 30);
  for (int round = 0; round < 100; ++round) {
    Bitmap render(193, 129, 8), reduced(193, 129, 8), picture(192, 128, 8);
    render.clear(index(rng));
    for (int i = 0; i < 60; ++i) {
      // The remainder folds 0 to 192 into the 129 rows, 0 to 128; rectangles may still overrun the
      // edges, hence the clipping.
      const int x0 = coord(rng), y0 = coord(rng) % 129;
      render.rect_clipped(x0, y0, x0 + size(rng), y0 + size(rng), index(rng));
    }
    std::array<Byte, picture_names> patnam{};
    std::array<Byte, picture_pattern_bytes> patgen{}, patcol{};
    vdp_convert(render.row(0), reduced.row(0), picture.row(0), patnam.data(), patgen.data(), patcol.data());
    const auto shown = vdp_decode::decode_tables(patnam, patgen, patcol);
    ASSERT_EQ(vdp_decode::first_difference(shown, vdp_decode::picture_rows(picture.row(0), 192, 128), 192), "")
        << "round " << round;
  }
}

TEST(VdpConvert, TopHalfGoesFirst) {
  Bitmap render(193, 129, 8), reduced(193, 129, 8), picture(192, 128, 8);
  render.rect(0, 64, 192, 128, 3);  // the top half white (15), the bottom half sky (7)
  std::array<Byte, picture_names> patnam{};
  std::array<Byte, picture_pattern_bytes> patgen{}, patcol{};
  vdp_convert(render.row(0), reduced.row(0), picture.row(0), patnam.data(), patgen.data(), patcol.data());
  // Rows count from the bottom, yet the tables start at the top: 8 rows of 24 cells make names 0
  // to 191 the top half.
  EXPECT_EQ(patnam[0], 240 + 15);
  EXPECT_EQ(patnam[191], 240 + 15);
  EXPECT_EQ(patnam[192], 240 + 7);
  EXPECT_EQ(patnam[383], 240 + 7);
  // At 8 bytes a cell, the top half's 192 cells end at byte 1535.
  EXPECT_EQ(patcol[1535], 0xFF);
  EXPECT_EQ(patcol[1536], 0x77);
}
}  // namespace
