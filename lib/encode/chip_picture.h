#pragma once
#include <vector>

#include "base/result.h"
#include "encode/chip_colours.h"
#include "encode/source_picture.h"

// The picture in the chip's colours (0 to 15), stored as the project's pictures are: 192 x 128 bytes, bottom line
// first, so that vdp_make_picture_vram and write_png take it as it is.
struct ChipPicture {
  std::vector<Byte> colours = std::vector<Byte>(picture_pixels);
  // Line y counted from the top.
  Byte* line(int y) { return colours.data() + static_cast<std::size_t>(picture_height - 1 - y) * picture_width; }
  const Byte* line(int y) const {
    return colours.data() + static_cast<std::size_t>(picture_height - 1 - y) * picture_width;
  }
  bool operator==(const ChipPicture&) const = default;
};

// Runs of 8 pixels, each showing two colours, in a line of the picture.
inline constexpr int runs_per_line = picture_width / 8;

// The source in Oklab, one value a pixel, top line first.
void source_oklab(const SourcePicture& source, std::vector<Lab>& ok);

// Writes the picture as a PNG in the chip's palette: fails, with a reason, when it can't.
Result<void> write_chip_png(const ChipPicture& picture, const std::string& path);
