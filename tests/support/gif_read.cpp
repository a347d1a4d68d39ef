/*
 * Reads a whole GIF with giflib and replays it into full-size frames of palette indices. Each
 * image is painted over a canvas that persists from frame to frame, and a copy is kept with its
 * delay. Files outside the narrow form it handles give no result rather than a wrong picture.
 */
#include "support/gif_read.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
struct Closer {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

bool loops_forever(const ExtensionBlock* blocks, int count) {
  // The loop count sits in the block after the name, so the scan stops one short of the end. A
  // count of 0 means endless.
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& name = blocks[i];
    const ExtensionBlock& data = blocks[i + 1];
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1 &&
        data.Bytes[1] == 0 && data.Bytes[2] == 0) {
      return true;
    }
  }
  return false;
}
}  // namespace

std::optional<GifMovie> read_gif(const std::string& path) {
  int code = 0;
  const std::unique_ptr<GifFileType, Closer> gif(DGifOpenFileName(path.c_str(), &code));
  // A file without a global palette is refused, as one palette serves all frames.
  if (!gif || DGifSlurp(gif.get()) != GIF_OK || !gif->SColorMap) return std::nullopt;
  GifMovie movie;
  movie.width = gif->SWidth;
  movie.height = gif->SHeight;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType c = gif->SColorMap->Colors[i];
    movie.palette.push_back({c.Red, c.Green, c.Blue});
  }
  std::vector<unsigned char> canvas(static_cast<std::size_t>(movie.width) * movie.height,
                                    static_cast<unsigned char>(gif->SBackGroundColor));
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& image = gif->SavedImages[n];
    const GifImageDesc& d = image.ImageDesc;
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif.get(), n, &control) != GIF_OK) return std::nullopt;
    // Leaving each image in place is the one disposal mode that the persistent canvas models.
    if (d.ColorMap || d.Interlace || control.DisposalMode != DISPOSE_DO_NOT) return std::nullopt;
    // Keeps the row copies below inside the canvas.
    if (d.Left < 0 || d.Top < 0 || d.Left + d.Width > movie.width || d.Top + d.Height > movie.height) {
      return std::nullopt;
    }
    if (n == 0) movie.loops_forever = loops_forever(image.ExtensionBlocks, image.ExtensionBlockCount);
    for (int y = 0; y < d.Height; ++y) {
      const unsigned char* from = image.RasterBits + static_cast<std::size_t>(y) * d.Width;
      // An image may cover only part of the screen; pixels outside it keep the previous frame's
      // values.
      std::copy(from, from + d.Width, &canvas[static_cast<std::size_t>(d.Top + y) * movie.width + d.Left]);
    }
    movie.frames.push_back(canvas);
    movie.delays.push_back(control.DelayTime);
  }
  return movie;
}
