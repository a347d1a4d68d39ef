/*
 * Reads a PNG through libpng into one colour per pixel, with the raw indices as well when it has a
 * palette. Whole rows are read first and unpacked once libpng's structures are gone.
 */
#include "support/png_read.h"

#include <png.h>

#include <cstdio>
#include <memory>

std::optional<PngPicture> read_png(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngPicture p;
  std::vector<std::vector<png_byte>> rows;
  // libpng reports an error by jumping back here, so a damaged file ends as nullopt.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  p.width = static_cast<int>(png_get_image_width(png, info));
  p.height = static_cast<int>(png_get_image_height(png, info));
  p.bit_depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  p.paletted = type == PNG_COLOR_TYPE_PALETTE;
  if (p.paletted) {
    png_colorp plte = nullptr;
    int n = 0;
    png_get_PLTE(png, info, &plte, &n);
    for (int i = 0; i < n; ++i) p.palette.push_back({plte[i].red, plte[i].green, plte[i].blue});
  }
  rows.assign(static_cast<std::size_t>(p.height), std::vector<png_byte>(png_get_rowbytes(png, info)));
  for (auto& r : rows) png_read_row(png, r.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  for (const auto& r : rows)
    for (int x = 0; x < p.width; ++x) {
      if (p.paletted) {
        const int per_byte = 8 / p.bit_depth;
        // Pixels fill a byte from its high bits down: at 2 bits each, x = 1 gives 8 - 2 * 2 = 4,
        // and x = 3 gives 0.
        const int shift = 8 - p.bit_depth * (x % per_byte + 1);
        const int i = (r[x / per_byte] >> shift) & ((1 << p.bit_depth) - 1);
        p.indices.push_back(i);
        // An index past the palette's end becomes black instead of reading outside it.
        p.colours.push_back(i < static_cast<int>(p.palette.size()) ? p.palette[i] : std::array<unsigned char, 3>{});
      } else {
        p.colours.push_back({r[3 * x], r[3 * x + 1], r[3 * x + 2]});
      }
    }
  return p;
}
