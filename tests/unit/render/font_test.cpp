#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "render/font.h"

namespace {
constexpr std::string_view descenders = "$,;gjpqy";

// Every glyph keeps the cell layout text relies on: a blank top row and blank side columns so neighbouring
// cells never touch, the bottom row only for descenders and the underscore, and a distinct, inked design.
TEST(KvFont, GlyphsKeepTheCellLayout) {
  std::set<std::vector<Byte>> designs;
  for (int code = 32; code <= 127; ++code) {
    const char ch = static_cast<char>(code);
    SCOPED_TRACE(testing::Message() << "code " << code << " '" << ch << "'");
    const auto first = kv_font.begin() + (code - 32) * 64;
    const std::vector<Byte> glyph(first, first + 64);
    auto ink = [&](int row, int col) { return int{glyph[row * 8 + col]}; };

    EXPECT_TRUE(std::all_of(glyph.begin(), glyph.end(), [](Byte b) { return b <= 1; }));
    for (int col = 0; col < 8; ++col) EXPECT_EQ(ink(0, col), 0) << "row 0, column " << col;
    for (int row = 0; row < 7; ++row) {
      EXPECT_EQ(ink(row, 0), 0) << "row " << row << ", column 0";
      EXPECT_EQ(ink(row, 7), 0) << "row " << row << ", column 7";
    }

    int bottom_ink = 0;
    for (int col = 0; col < 8; ++col) bottom_ink += ink(7, col);
    if (ch == '_') {
      EXPECT_EQ(bottom_ink, 8);
    } else {
      EXPECT_EQ(bottom_ink > 0, descenders.find(ch) != std::string_view::npos) << "row 7";
    }

    const bool inked = std::count(glyph.begin(), glyph.end(), Byte{1}) > 0;
    EXPECT_EQ(inked, code != ' ');
    if (inked) {
      EXPECT_TRUE(designs.insert(glyph).second) << "same design as an earlier glyph";
    }
  }
}
}  // namespace
