/*
 * Encodes a bitmap as a PNG through libpng, with a palette up to 8 bits a pixel and as RGB at 24.
 * write_png supplies the path and the callback; write_png_stream does the encoding on the stream
 * it is handed.
 */
#include "render/png.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "render/atomic_file.h"

namespace {
bool write_png_stream(const Bitmap& bitmap, std::FILE* f, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  // Kept outside the setjmp region so that nothing with a destructor is skipped by longjmp.
  const int bpp = bitmap.bpp();
  // At 4 bits this gives 16 entries, at 8 bits 256; 24-bit pixels hold their own colours and need
  // none.
  const int colours = bpp == 24 ? 0 : 1 << (bpp > 8 ? 8 : bpp);
  std::vector<png_color> palette(static_cast<std::size_t>(colours));
  for (int i = 0; i < colours; ++i) palette[i] = png_color{bitmap.pal(i).r, bitmap.pal(i).g, bitmap.pal(i).b};
  std::vector<Byte> rgb;
  if (bpp == 24) rgb.resize(static_cast<std::size_t>(bitmap.width()) * 3);

  // With no error handler given, libpng reports a failure by jumping back here, so a failed row or
  // header write also ends in this branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "PNG encoding failed";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()), static_cast<png_uint_32>(bitmap.height()),
               bpp == 24 ? 8 : bpp, bpp == 24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette must be set before png_write_info, which writes it out.
  if (bpp != 24) png_set_PLTE(png, info, palette.data(), colours);
  png_write_info(png, info);
  // Rows are stored bottom-up; PNG wants the top line first.
  for (int y = bitmap.height() - 1; y >= 0; --y) {
    Byte* row = bitmap.row(y);
    if (bpp == 24) {
      for (int x = 0; x < bitmap.width(); ++x) {
        // Stored pixels are blue, green, red; PNG wants red first. The swap goes into a buffer
        // reused for each row, so the bitmap stays unchanged.
        rgb[3 * x] = row[3 * x + 2];
        rgb[3 * x + 1] = row[3 * x + 1];
        rgb[3 * x + 2] = row[3 * x];
      }
      row = rgb.data();
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool write_png(const Bitmap& bitmap, const std::string& path, std::string& error) {
  return write_file_atomically(
      path, [&](std::FILE* f) { return write_png_stream(bitmap, f, error); }, error);
}
