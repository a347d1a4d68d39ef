/*
 * Cuts a stream into its frames and reads the header that starts a frame. split_stream follows the
 * two-byte lengths and looks no further into the frames, so one of length zero passes there;
 * read_frame_layout refuses it, checks that the code fits and counts the bytes after the code as
 * data.
 */
#include "compiler/check/frame_file.h"

namespace {
// Low byte first: 2Ch, 01h gives 300.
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

bool split_stream(std::span<const Byte> stream, std::vector<std::span<const Byte>>& frames, std::string& error) {
  frames.clear();
  std::size_t at = 0;
  while (at < stream.size()) {
    if (stream.size() - at < 2) {
      error = "stream ends inside the length of " + frame_name(frames.size());
      return false;
    }
    const std::size_t length = static_cast<std::size_t>(le16(stream.data() + at));
    at += 2;
    // Comparing with what is left, not with at + length, keeps at within the stream, so the
    // subtraction can't wrap.
    if (stream.size() - at < length) {
      error = frame_name(frames.size()) + " of " + std::to_string(length) +
              " bytes runs past the end of the stream";
      return false;
    }
    // The spans point into stream, which must outlive them.
    frames.push_back(stream.subspan(at, length));
    at += length;
  }
  if (frames.empty()) {
    error = "stream holds no frames";
    return false;
  }
  return true;
}
