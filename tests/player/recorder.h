#pragma once
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "compiler/vdp/compressor/compress_frame.h"
#include "compiler/vdp/vram.h"

// Pictures of 192 x 128 VDP colours, stored bottom row first with a stride of 192, compiled frame after frame
// against the copies of VRAM as the frame loop does, into a recorded stream.
namespace recorder {
inline constexpr int width = 192;
inline constexpr int height = 128;
inline constexpr int half_height = 64;
using Picture = std::vector<Byte>;

class StreamRecorder {
 public:
  void add(const Picture& picture) {
    vdp_make_vram(picture.data() + half_height * width, width, half_height, patnam_.data(), patgen_.data(),
                  patcol_.data());
    vdp_make_vram(picture.data(), width, half_height, patnam_.data() + 192, patgen_.data() + 1536,
                  patcol_.data() + 1536);
    const auto vc = std::make_unique<VdpCompressor>();
    compress_frame(*vc, VdpTables{patnam_, patgen_, patcol_}, VdpCopies{patnam_prev_, patgen_prev_, patcol_prev_},
                   nullptr);
    const auto frame = vc->compressed_frame();
    stream_.push_back(static_cast<Byte>(frame.size() & 0xFF));
    stream_.push_back(static_cast<Byte>(frame.size() >> 8));
    stream_.insert(stream_.end(), frame.begin(), frame.end());
  }
  const std::vector<Byte>& stream() const { return stream_; }

 private:
  std::array<Byte, 384> patnam_{}, patnam_prev_{};
  std::array<Byte, 3072> patgen_{}, patgen_prev_{}, patcol_{}, patcol_prev_{};
  std::vector<Byte> stream_;
};

// Two random colours in every 8-pixel run; one character in eight is solid, so that patterns 240 to 255 show.
inline Picture random_picture(std::mt19937& random) {
  Picture picture(width * height);
  std::uniform_int_distribution<int> colour(0, 15), byte(0, 255), one_in_8(0, 7);
  for (int yc = 0; yc < height / 8; ++yc) {
    for (int xc = 0; xc < width / 8; ++xc) {
      const bool solid = one_in_8(random) == 0;
      const int solid_colour = colour(random);
      for (int y = 0; y < 8; ++y) {
        const int fg = colour(random), bg = colour(random), bits = byte(random);
        for (int x = 0; x < 8; ++x) {
          picture[(yc * 8 + y) * width + xc * 8 + x] =
              static_cast<Byte>(solid ? solid_colour : (bits >> x) & 1 ? fg : bg);
        }
      }
    }
  }
  return picture;
}

// The picture with n of its characters drawn anew, as a scene that moves a little between frames.
inline Picture changed_picture(Picture picture, int n, std::mt19937& random) {
  const Picture fresh = random_picture(random);
  std::uniform_int_distribution<int> xc(0, width / 8 - 1), yc(0, height / 8 - 1);
  for (int k = 0; k < n; ++k) {
    const int x0 = xc(random) * 8, y0 = yc(random) * 8;
    for (int y = y0; y < y0 + 8; ++y) {
      for (int x = x0; x < x0 + 8; ++x) picture[y * width + x] = fresh[y * width + x];
    }
  }
  return picture;
}
}  // namespace recorder
