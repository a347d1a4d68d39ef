#include "emulator/contact_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "emulator/player_screen.h"

namespace {
// Reads the sheet from the top, as it is seen.
int at(const Bitmap& sheet, int x, int y_from_top) { return sheet.row(sheet.height() - 1 - y_from_top)[x]; }

// Five one-colour screens, labelled 0, 25, ..., 100: four in the first row, the fifth alone below; each tile shows
// its colour to its edges on a grey ground, and its label's ink lies in the strip below it, no wider than its
// text.
TEST(ContactSheet, TilesScreensInRowsOfFourWithTheirFrameNumbersBelow) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ContactSheet sheet(scale);
    for (int n = 0; n < 5; ++n) sheet.add(std::vector<Byte>(screen_width * screen_height, Byte(n + 2)), 25L * n);
    const Bitmap b = sheet.bitmap();
    const int tile_w = screen_width * scale, tile_h = screen_height * scale;
    const int cell_w = tile_w + 8, cell_h = tile_h + 12 + 8;
    ASSERT_EQ(b.width(), 4 * cell_w + 8);
    ASSERT_EQ(b.height(), 2 * cell_h + 8);
    EXPECT_EQ(b.pal(14).r, 204) << "the VDP's palette";

    for (int n = 0; n < 5; ++n) {
      SCOPED_TRACE("tile " + std::to_string(n));
      const int left = 8 + (n % 4) * cell_w, top = 8 + (n / 4) * cell_h;
      EXPECT_EQ(at(b, left, top), n + 2);
      EXPECT_EQ(at(b, left + tile_w - 1, top + tile_h - 1), n + 2);
      EXPECT_EQ(at(b, left - 1, top), 14);
      EXPECT_EQ(at(b, left, top - 1), 14);
      EXPECT_EQ(at(b, left + tile_w, top), 14);

      const int text_width = 8 * static_cast<int>(("frame " + std::to_string(25 * n)).size());
      int ink = 0, stray = 0;
      for (int y = top + tile_h; y < top + tile_h + 12; ++y) {
        for (int x = left; x < left + tile_w; ++x) {
          if (at(b, x, y) == 14) continue;
          (x < left + text_width && at(b, x, y) == 1 ? ink : stray) += 1;
        }
      }
      EXPECT_GT(ink, 20);
      EXPECT_EQ(stray, 0);
    }
    EXPECT_EQ(at(b, 8 + cell_w, 8 + cell_h), 14) << "no sixth tile";
  }
}
}  // namespace
