#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

// An animated GIF read back through giflib, each image drawn over the canvas as a viewer shows it.
struct GifMovie {
  int width = 0, height = 0;
  std::vector<std::array<unsigned char, 3>> palette;  // the global colour table
  std::vector<std::vector<unsigned char>> frames;     // the canvas after each image: width * height indices, top first
  std::vector<int> delays;                            // each image's delay in hundredths of a second
  bool loops_forever = false;                         // the NETSCAPE2.0 extension with a loop count of 0
};

// Nothing when the file is not a GIF giflib reads, or uses what this reader does not draw (local colour tables,
// interlacing, disposal other than keeping the image).
std::optional<GifMovie> read_gif(const std::string& path);
