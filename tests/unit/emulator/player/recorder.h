#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "chip/vdp_chip.h"
#include "support/z80_vram.h"

// Pictures of 192 x 128 VDP colours, stored bottom row first with a stride of 192, compiled frame after frame
// against the copies of VRAM as the frame loop does, into a recorded stream.
namespace recorder {
inline constexpr int width = picture_width;
inline constexpr int height = picture_height;
using Picture = std::vector<Byte>;

// A frame record whose 2-byte length says length, whatever the frame's size.
inline std::vector<Byte> record(std::span<const Byte> frame, int length) {
  // Sized once and copied into: GCC 12 at -O3 warns falsely (-Warray-bounds) when a 2-byte vector grows by insert.
  std::vector<Byte> r(2 + frame.size());
  r[0] = static_cast<Byte>(length & 0xFF);
  r[1] = static_cast<Byte>(length >> 8);
  std::ranges::copy(frame, r.begin() + 2);
  return r;
}

class StreamRecorder {
 public:
  void add(const Picture& picture) {
    const VdpTableSet tables = tables_of_picture(picture.data());
    const auto vc = std::make_unique<VdpCompressor>();
    compress_frame(*vc, tables.tables(), copies_.copies(), nullptr);
    const std::vector<Byte> r = record(vc->compressed_frame(), vc->get_compressed_data_length());
    stream_.insert(stream_.end(), r.begin(), r.end());
  }
  const std::vector<Byte>& stream() const { return stream_; }

 private:
  VdpTableSet copies_;  // what VRAM holds after the frames so far; all zero at first, as vdp_init leaves it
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
          picture[(yc * 8 + y) * width + xc * 8 + x] = static_cast<Byte>(solid             ? solid_colour
                                                                         : (bits >> x) & 1 ? fg
                                                                                           : bg);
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
