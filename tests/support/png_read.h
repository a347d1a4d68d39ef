#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

// A PNG file read back: palette pictures as indices (one per pixel, top line first), RGB pictures as colours.
struct PngPicture {
  int width = 0, height = 0, bit_depth = 0;
  bool paletted = false;
  std::vector<std::array<unsigned char, 3>> palette;
  std::vector<int> indices;                          // paletted: width * height, top line first
  std::vector<std::array<unsigned char, 3>> colours;  // every picture: width * height, top line first

  int index(int x, int y_from_top) const { return indices[static_cast<std::size_t>(y_from_top) * width + x]; }
};

std::optional<PngPicture> read_png(const std::string& path);
