/*
 * Encodes a bitmap as PNG through libpng into the C stream that write_output_file hands to a
 * callback. Inside it, write_png_stream prepares libpng's structs and the buffers,
 * encode_or_jump_back sets the jump point, and encode emits header, palette, rows and trailer in
 * that order. Errors leave libpng by longjmp: the hooks store a reason first, control lands back
 * in encode_or_jump_back, and write_png_stream frees the structs before turning the reason into a
 * Failure.
 */
#include "image/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "base/atomic_file.h"

namespace {
// Where libpng writes, and why it stopped: the system's reason for a failed write rather than libpng's
// "Write Error" on standard error.
struct PngSink {
  std::FILE* f;
  std::string error;
};

PngSink& sink_of(png_structp png) { return *static_cast<PngSink*>(png_get_io_ptr(png)); }

void write_data(png_structp png, png_bytep data, png_size_t length) {
  if (std::fwrite(data, 1, length, sink_of(png).f) != length) {
    // Stored before png_error, which jumps away and never comes back here.
    sink_of(png).error = std::strerror(errno);
    png_error(png, "write failed");
  }
}

void flush_data(png_structp png) {
  if (std::fflush(sink_of(png).f) != 0) {
    sink_of(png).error = std::strerror(errno);
    png_error(png, "write failed");
  }
}

// libpng requires that this hook does not return, hence the jump; the first message is kept.
void on_error(png_structp png, png_const_charp message) {
  auto& error = *static_cast<std::string*>(png_get_error_ptr(png));
  if (error.empty()) error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void encode(png_structp png, png_infop info, const Bitmap& bitmap, std::vector<png_color>& palette,
            std::vector<Byte>& rgb) {
  const int bpp = bitmap.bpp();
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()), static_cast<png_uint_32>(bitmap.height()),
               bpp == 24 ? 8 : bpp, bpp == 24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (bpp != 24) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Rows are stored bottom-up; PNG wants the top line first.
  for (int y = bitmap.height() - 1; y >= 0; --y) {
    const Byte* row = bitmap.row(y);
    if (bpp == 24) {
      // Pixels are stored blue first and PNG wants red first: bytes 10, 20, 30 go out as 30, 20,
      // 10.
      for (int x = 0; x < bitmap.width(); ++x) {
        rgb[3 * x] = row[3 * x + 2];
        rgb[3 * x + 1] = row[3 * x + 1];
        rgb[3 * x + 2] = row[3 * x];
      }
      row = rgb.data();
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
}

// False when libpng gave up. Holds only plain locals, as longjmp may come back to it.
bool encode_or_jump_back(png_structp png, png_infop info, PngSink& sink, const Bitmap& bitmap,
                         std::vector<png_color>& palette, std::vector<Byte>& rgb) {
  // Must come before the calls that can fail, as on_error jumps here. The vectors belong to the
  // caller, so a jump skips none of their destructors.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &sink, write_data, flush_data);
  encode(png, info, bitmap, palette, rgb);
  return true;
}

Result<void> write_png_stream(const Bitmap& bitmap, std::FILE* f) {
  PngSink sink{f, {}};
  std::string png_message;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_message, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return Failure{"out of memory"};
  }
  const int bpp = bitmap.bpp();
  // One entry for each value a pixel can take: 4 bpp gives 1 << 4 = 16, 24 bpp none.
  std::vector<png_color> palette(static_cast<std::size_t>(bpp == 24 ? 0 : 1 << (bpp > 8 ? 8 : bpp)));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto c = bitmap.pal(static_cast<int>(i));
    palette[i] = png_color{c.r, c.g, c.b};
  }
  std::vector<Byte> rgb(bpp == 24 ? static_cast<std::size_t>(bitmap.width()) * 3 : 0);

  const bool encoded = encode_or_jump_back(png, info, sink, bitmap, palette, rgb);
  png_destroy_write_struct(&png, &info);
  if (!encoded) return Failure{!sink.error.empty() ? sink.error : "PNG encoding failed: " + png_message};
  return {};
}
}  // namespace

Result<void> write_png(const Bitmap& bitmap, const std::string& path) {
  // The encoder's reason, when it gave up, says more than the failed write it makes of it.
  Result<void> encoded;
  const Result<void> written = write_output_file(path, [&](std::FILE* f) {
    encoded = write_png_stream(bitmap, f);
    return encoded.ok();
  });
  // If the callback never ran, encoded still holds its initial success and written carries the
  // reason.
  return encoded.ok() ? written : encoded;
}
