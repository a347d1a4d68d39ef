#pragma once
#include <span>
#include <string>

#include "base/byte.h"
#include "base/result.h"

// A compressed frame: 2-byte code length L (this 4-byte header and the final RET included), 2-byte cycles (at
// most 65535), code from offset 4, then the data bytes of its OUTIs up to the end.
struct FrameLayout {
  int code_length;
  int header_cycles;
  int data_length;
};

inline constexpr int frame_header_bytes = 4;

// The frame's layout, or a one-line reason when the bytes cannot be a frame.
Result<FrameLayout> read_frame_layout(std::span<const Byte> frame);

// How messages name the frame at index n of a stream: numbered from 1, as velmora's --trace numbers them.
inline std::string frame_name(std::size_t n) { return "frame " + std::to_string(n + 1); }
