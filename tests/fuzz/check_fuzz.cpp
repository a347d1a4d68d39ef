// libFuzzer target: velmora-check's frame, stream and cartridge image readers, and the runs they lead to, on any
// bytes. Each input is checked as one frame, as a stream read record by record, as velmora-check does (a stream
// stops at its first failed frame), and, where it has an image's descriptor, walked record by record as the
// image's host would, each frame checked.
// The seed corpus beside it holds recorded rides: the start of one (`velmora --headless --keys G --frames 3
// --record`), frames 2 to 12 of another, one moving frame, the empty frame, and the first 8 KiB of an SG-1000 image
// (`velmora --headless --keys G --frames 8 --machine sg1000 --fit --record s.vdp`, then `velmora-cart s.vdp -o
// s.rom`).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "cart/cart_image.h"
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
  if (const std::optional<Result<CartDescriptor>> descriptor = read_cart_descriptor(input);
      descriptor && descriptor->ok()) {
    vram = started_vram();
    bool clean = true;
    (void)for_each_cart_record(input, **descriptor, [&](const CartRecord& record) {
      if (clean) clean = check(record.frame, vram);
    });
  }
  return 0;
}
