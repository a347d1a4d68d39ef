/*
 * Splits a frame into code and data by its header, refusing lengths that cannot fit.
 */
#include "emulator/frame_file.h"

namespace {
// Low byte first: 34h, 12h gives 1234h.
int le16(const Byte* p) { return p[0] | p[1] << 8; }
}  // namespace

Result<FrameLayout> read_frame_layout(std::span<const Byte> frame) {
  const int size = static_cast<int>(frame.size());
  // Must precede le16, which reads four bytes unchecked.
  if (size < frame_header_bytes + 1) {
    return Failure{"frame of " + std::to_string(size) + " bytes is shorter than a header and a RET"};
  }
  FrameLayout layout;
  layout.code_length = le16(frame.data());
  layout.header_cycles = le16(frame.data() + 2);
  if (layout.code_length < frame_header_bytes + 1) {
    return Failure{"code length " + std::to_string(layout.code_length) + " leaves no room for a RET"};
  }
  if (layout.code_length > size) {
    return Failure{"code length " + std::to_string(layout.code_length) + " runs past the end of the " +
                   std::to_string(size) + "-byte frame"};
  }
  // A 100-byte frame with code length 60 has 40 data bytes; equal lengths leave none.
  layout.data_length = size - layout.code_length;
  return layout;
}
