/*
 * Converts source pictures from RGB to Oklab through a table built once, on first use, and writes
 * finished pictures as PNG files. The table trades a little precision for speed: each channel
 * keeps its top 6 bits.
 */
#include "compiler/encode/chip_picture.h"

#include "compiler/graphics/palette.h"
#include "render/png.h"

namespace {
constexpr int lookup_bits = 6;
constexpr int lookup_shift = 8 - lookup_bits;

const std::vector<Lab>& oklab_lookup() {
  static const std::vector<Lab> table = [] {
    std::vector<Lab> t(std::size_t{1} << (3 * lookup_bits));
    // Each entry stands for 4 neighbouring levels and takes a value from their middle: q = 5
    // covers 20 to 23 and gives 22.
    const auto centre = [](int q) { return static_cast<Byte>((q << lookup_shift) | (1 << (lookup_shift - 1))); };
    for (int r = 0; r < 1 << lookup_bits; ++r)
      for (int g = 0; g < 1 << lookup_bits; ++g)
        for (int b = 0; b < 1 << lookup_bits; ++b)
          t[(r << 2 * lookup_bits) | (g << lookup_bits) | b] = oklab(centre(r), centre(g), centre(b));
    return t;
  }();
  return table;
}
}  // namespace

void source_oklab(const SourcePicture& source, std::vector<Lab>& ok) {
  const std::vector<Lab>& table = oklab_lookup();
  ok.resize(picture_pixels);
  const Byte* p = source.rgb.data();
  for (Lab& lab : ok) {
    // The index must pack red, green and blue in the order the table was filled. source.rgb has to
    // hold three bytes for each of the picture_pixels.
    lab = table[((p[0] >> lookup_shift) << 2 * lookup_bits) | ((p[1] >> lookup_shift) << lookup_bits) |
                (p[2] >> lookup_shift)];
    p += 3;
  }
}

bool write_chip_png(const ChipPicture& picture, const std::string& path, std::string& error) {
  return write_png(picture_bitmap(picture.colours), path, error);
}
