#include "emulator/contact_sheet.h"

#include <algorithm>
#include <string>

#include "chip/palette.h"
#include "emulator/player_screen.h"

namespace {
constexpr int gap = 8;            // around every tile
constexpr int label_height = 12;  // one line of the 8 x 8 font, with room above
constexpr int ground = 14;        // grey: a black screen still shows as a tile
constexpr int ink = 1;            // black

struct Cells {
  int tile_width, tile_height, cell_width, cell_height;
  long rows, columns;  // of a sheet of n screens

  Cells(int scale, long n)
      : tile_width(screen_width * scale),
        tile_height(screen_height * scale),
        cell_width(tile_width + gap),
        cell_height(tile_height + label_height + gap),
        rows(std::max<long>(1, (n + ContactSheet::columns - 1) / ContactSheet::columns)),
        columns(std::clamp<long>(n, 1, ContactSheet::columns)) {}
  long width() const { return columns * cell_width + gap; }
  long height() const { return rows * cell_height + gap; }
};
}  // namespace

long ContactSheet::largest_screens(int scale) {
  // Whole rows of four: the rows that fit, times four.
  const Cells four(scale, columns);
  return (largest_pixels / four.width() - gap) / four.cell_height * columns;
}

bool ContactSheet::add(std::span<const Byte> screen, long frame) {
  if (static_cast<long>(tiles_.size()) >= largest_screens(scale_)) return false;
  tiles_.push_back({frame, std::vector<Byte>(screen.begin(), screen.end())});
  return true;
}

Bitmap ContactSheet::bitmap() const {
  const Cells c(scale_, static_cast<long>(tiles_.size()));
  const int tile_width = c.tile_width, tile_height = c.tile_height;
  const int cell_width = c.cell_width, cell_height = c.cell_height;
  Bitmap sheet(static_cast<int>(c.width()), static_cast<int>(c.height()), 8);
  palette4(sheet);
  sheet.clear(ground);
  for (std::size_t n = 0; n < tiles_.size(); ++n) {
    const int left = gap + static_cast<int>(n % columns) * cell_width;
    const int top = gap + static_cast<int>(n / columns) * cell_height;  // from the top of the sheet
    for (int y = 0; y < tile_height; ++y) {
      const Byte* from = &tiles_[n].screen[(y / scale_) * screen_width];
      Byte* to = sheet.row(sheet.height() - 1 - (top + y)) + left;
      for (int x = 0; x < tile_width; ++x) to[x] = from[x / scale_];
    }
    // Bitmap rows count from the bottom: the label's 8 rows end where its strip below the tile ends.
    const std::string label = "frame " + std::to_string(tiles_[n].frame);
    sheet.print(left, sheet.height() - (top + tile_height + label_height), label.c_str(), ink, -1);
  }
  return sheet;
}
