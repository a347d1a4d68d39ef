// libFuzzer target: velmora-check's frame and stream readers, and the runs they lead to, on any bytes. Each input
// is checked as one frame and as a stream read record by record, as velmora-check does (a stream stops at its
// first failed frame).
// The seed corpus beside it holds recorded rides: the start of one (`velmora --headless --keys G --frames 3
// --record`), frames 2 to 12 of another, one moving frame and the empty frame.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "emulator/frame_check.h"
#include "emulator/stream_reader.h"

namespace {
Vram started_vram() {
  Vram vram{};
  fill_solid_patterns(vram);
  return vram;
}

bool check(std::span<const Byte> frame, Vram& vram) {
  FrameCheck c;
  if (!check_frame(frame, vram, default_machine, c).ok()) return false;
  return !check_summary(c).empty() && c.clean();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> input(data, size);
  Vram vram = started_vram();
  check(input, vram);
  // As velmora-check reads a stream: record by record, each frame checked as it comes.
  StreamReader reader(StreamReader::bytes(input));
  vram = started_vram();
  for (Result<StreamReader::Next> next = reader.next(); next.ok() && *next == StreamReader::Next::frame;
       next = reader.next()) {
    if (!check(reader.frame(), vram)) break;
  }
  return 0;
}
