#include "compiler/check/contact_sheet.h"

#include <algorithm>
#include <string>

#include "compiler/check/player_screen.h"
#include "compiler/graphics/palette.h"

namespace {
constexpr int gap = 8;            // around every tile
constexpr int label_height = 12;  // one line of the 8 x 8 font, with room above
constexpr int ground = 14;        // grey: a black screen still shows as a tile
constexpr int ink = 1;            // black
}  // namespace

void ContactSheet::add(std::span<const Byte> screen, long frame) {
  tiles_.push_back({frame, std::vector<Byte>(screen.begin(), screen.end())});
}

Bitmap ContactSheet::bitmap() const {
  const int tile_width = screen_width * scale_, tile_height = screen_height * scale_;
  const int cell_width = tile_width + gap, cell_height = tile_height + label_height + gap;
  const int rows = std::max<int>(1, (static_cast<int>(tiles_.size()) + columns - 1) / columns);
  const int used_columns = std::clamp<int>(static_cast<int>(tiles_.size()), 1, columns);
  Bitmap sheet(used_columns * cell_width + gap, rows * cell_height + gap, 8);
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
