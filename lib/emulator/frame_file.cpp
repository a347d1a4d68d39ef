#include "emulator/frame_file.h"

namespace {
int le16(const Byte* p) { return p[0] | p[1] << 8; }
}  // namespace

bool read_frame_layout(std::span<const Byte> frame, FrameLayout& layout, std::string& error) {
  const int size = static_cast<int>(frame.size());
  if (size < frame_header_bytes + 1) {
    error = "frame of " + std::to_string(size) + " bytes is shorter than a header and a RET";
    return false;
  }
  layout.code_length = le16(frame.data());
  layout.header_cycles = le16(frame.data() + 2);
  if (layout.code_length < frame_header_bytes + 1) {
    error = "code length " + std::to_string(layout.code_length) + " leaves no room for a RET";
    return false;
  }
  if (layout.code_length > size) {
    error = "code length " + std::to_string(layout.code_length) + " runs past the end of the " +
            std::to_string(size) + "-byte frame";
    return false;
  }
  layout.data_length = size - layout.code_length;
  return true;
}
