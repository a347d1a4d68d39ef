#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/byte.h"
#include "base/result.h"

struct GifFileType;

// An animated GIF of the VDP's 256 x 192 screens in its 16 colours, one image per display frame at 50 frames a
// second, each pixel enlarged to scale x scale; built in memory, so that the file is written whole.
class ScreenGif {
 public:
  static constexpr int largest_scale = 8;
  static constexpr int delay_hundredths = 2;  // 50 frames a second

  explicit ScreenGif(int scale);
  ScreenGif(const ScreenGif&) = delete;
  ScreenGif& operator=(const ScreenGif&) = delete;
  ~ScreenGif();

  // screen: 256 x 192 colour numbers, top line first. Fails, with a reason, when giflib fails.
  Result<void> add(std::span<const Byte> screen);
  // Ends the animation: the whole file.
  Result<std::vector<Byte>> finish();

 private:
  struct Closer {
    void operator()(GifFileType* gif) const;
  };
  bool put_first(std::span<const Byte> screen);
  bool put_change(std::span<const Byte> screen);
  bool put_image(std::span<const Byte> screen, int left, int top, int width, int height);

  int scale_;
  std::vector<Byte> file_;
  std::unique_ptr<GifFileType, Closer> gif_;
  std::vector<Byte> previous_;  // the screen as the animation last showed it
  std::vector<Byte> line_;      // one enlarged line
  int frames_ = 0;
};
