/*
 * Encodes screens as an animated GIF in memory, through giflib. The constructor opens an encoder
 * whose output append collects in file_; the first add writes the header, palette, loop extension
 * and a whole screen, and later ones write only the rectangle that differs from previous_. finish
 * closes the encoder, which completes the file, and hands the bytes over; after that both add and
 * finish fail.
 */
#include "emulator/player_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <new>
#include <string_view>

#include "chip/palette.h"
#include "emulator/player_screen.h"

namespace {
constexpr int vdp_colours = 16;

int append(GifFileType* gif, const GifByteType* bytes, int n) {
  // UserData is the file_ given to EGifOpen, so a ScreenGif must stay where it was built. giflib
  // takes a count other than n as a write error.
  auto& file = *static_cast<std::vector<Byte>*>(gif->UserData);
  file.insert(file.end(), bytes, bytes + n);
  return n;
}

std::string gif_error(int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + (text ? text : "unknown error");
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::unique_ptr<ColorMapObject, MapDeleter> vdp_colour_map() {
  // The one-pixel bitmap is there only for palette4 to fill its palette. The result is null when
  // memory runs out, which put_first checks.
  Bitmap vdp(1, 1, 8);
  palette4(vdp);
  std::array<GifColorType, vdp_colours> colours{};
  for (int i = 0; i < vdp_colours; ++i) colours[i] = {vdp.pal(i).r, vdp.pal(i).g, vdp.pal(i).b};
  return std::unique_ptr<ColorMapObject, MapDeleter>(GifMakeMapObject(vdp_colours, colours.data()));
}

// Loop for ever, as a viewer of an animation expects.
bool put_loop_forever(GifFileType* gif) {
  static constexpr std::string_view application = "NETSCAPE2.0";
  static constexpr GifByteType loop_count[3] = {1, 0, 0};  // sub-block 1: a loop count of 0, for ever
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, static_cast<int>(application.size()), application.data()) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop_count, loop_count) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The smallest rectangle holding every pixel that changed: left, top, width, height; width 0 when none did.
std::array<int, 4> changed_box(std::span<const Byte> before, std::span<const Byte> after) {
  int left = screen_width, right = -1, top = screen_height, bottom = -1;
  for (int y = 0; y < screen_height; ++y) {
    const auto row_before = before.subspan(y * screen_width, screen_width);
    const auto row_after = after.subspan(y * screen_width, screen_width);
    const auto [first, _] = std::ranges::mismatch(row_before, row_after);
    if (first == row_before.end()) continue;
    const int x0 = static_cast<int>(first - row_before.begin());
    // Needs no lower bound: the row differs at x0, so the scan stops there at the latest.
    int x1 = screen_width - 1;
    while (row_before[x1] == row_after[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
    top = std::min(top, y);
    bottom = y;
  }
  // right is still -1 only when no row differed. Changes at (10, 5) and (20, 7) alone give left
  // 10, top 5, width 11, height 3.
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}
}  // namespace

void ScreenGif::Closer::operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }

ScreenGif::ScreenGif(int scale) : scale_(scale), line_(static_cast<std::size_t>(screen_width) * scale) {
  int code = E_GIF_SUCCEEDED;
  gif_.reset(EGifOpen(&file_, append, &code));
  if (!gif_) throw std::bad_alloc();  // it fails for want of memory only
  // The loop and delay extensions belong to GIF89a. The version has to be set before put_first
  // writes the header.
  EGifSetGifVersion(gif_.get(), true);
}

ScreenGif::~ScreenGif() = default;

Result<void> ScreenGif::add(std::span<const Byte> screen) {
  expects(screen.size() == std::size_t{screen_width} * screen_height);
  if (!gif_) return Failure{"GIF: the animation is finished"};
  if (!(frames_ == 0 ? put_first(screen) : put_change(screen))) return Failure{gif_error(gif_->Error)};
  // Reached only when the image was written, so the next difference is taken against what the file
  // really shows.
  previous_.assign(screen.begin(), screen.end());
  ++frames_;
  return {};
}

bool ScreenGif::put_first(std::span<const Byte> screen) {
  const auto map = vdp_colour_map();
  return map &&
         EGifPutScreenDesc(gif_.get(), screen_width * scale_, screen_height * scale_, 4, 0, map.get()) == GIF_OK &&
         put_loop_forever(gif_.get()) && put_image(screen, 0, 0, screen_width, screen_height);
}

// Each image covers what changed since the last; the rest stays from before. A still frame repeats one pixel.
bool ScreenGif::put_change(std::span<const Byte> screen) {
  const auto [left, top, width, height] = changed_box(previous_, screen);
  // An unchanged screen still needs an image, as it is the image that carries the delay: without
  // one the animation would run 2 hundredths short.
  return width == 0 ? put_image(screen, 0, 0, 1, 1) : put_image(screen, left, top, width, height);
}

bool ScreenGif::put_image(std::span<const Byte> screen, int left, int top, int width, int height) {
  const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_hundredths, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  const auto extension_size = static_cast<int>(EGifGCBToExtension(&control, extension));
  // The control extension applies to the image that follows it, so it goes out before the
  // descriptor. At scale 2 a box at left 10, 11 wide, becomes an image at 20, 22 wide.
  if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, extension_size, extension) != GIF_OK ||
      EGifPutImageDesc(gif_.get(), left * scale_, top * scale_, width * scale_, height * scale_, false, nullptr) !=
          GIF_OK) {
    return false;
  }
  for (int y = top; y < top + height; ++y) {
    const Byte* from = &screen[y * screen_width + left];
    // line_ has room for a full screen line; a narrower image uses only its front. The line is
    // enlarged once and then written scale_ times.
    for (int x = 0; x < width; ++x) std::fill_n(&line_[x * scale_], scale_, from[x]);
    for (int k = 0; k < scale_; ++k) {
      if (EGifPutLine(gif_.get(), line_.data(), width * scale_) != GIF_OK) return false;
    }
  }
  return true;
}

Result<std::vector<Byte>> ScreenGif::finish() {
  if (!gif_ || frames_ == 0) return Failure{gif_ ? "GIF: no screen to show" : "GIF: the animation is finished"};
  int code = E_GIF_SUCCEEDED;
  // Closing writes the GIF's trailer through append, so file_ is taken only afterwards. release
  // keeps the destructor from closing the encoder again.
  if (EGifCloseFile(gif_.release(), &code) != GIF_OK) return Failure{gif_error(code)};
  return std::move(file_);
}
