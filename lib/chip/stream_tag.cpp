/*
 * Writes and recognises the record that names a stream's machine. Both directions share the same
 * frame bytes and text prefix, so they must change together.
 */
#include "chip/stream_tag.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {
// Two 16-bit values, low byte first, then the RET opcode C9h.
constexpr std::array<Byte, 5> empty_frame{0x05, 0x00, 0x0A, 0x00, 0xC9};
constexpr std::string_view tag_text = "velmora machine ";
}  // namespace

std::vector<Byte> machine_tag_frame(const Machine& m) {
  // Made whole at once: growing a vector of 5 bytes trips a false -Warray-bounds of GCC 12 at -O2.
  std::string text(empty_frame.begin(), empty_frame.end());
  text.append(tag_text).append(machine_description(m));
  return {text.begin(), text.end()};
}

std::optional<Result<Machine>> machine_in_tag(std::span<const Byte> frame) {
  const std::size_t text_at = empty_frame.size();
  // The size test comes first because the slices after it need 5 + 16 = 21 bytes.
  if (frame.size() < text_at + tag_text.size() || !std::ranges::equal(frame.first(text_at), empty_frame) ||
      !std::ranges::equal(frame.subspan(text_at, tag_text.size()), tag_text)) {
    return std::nullopt;
  }
  const std::span<const Byte> text = frame.subspan(text_at + tag_text.size());
  const Result<Machine> machine = parse_machine({reinterpret_cast<const char*>(text.data()), text.size()});
  // The prefix matched, so this is a tag with a bad description: a failure, not nothing.
  if (!machine.ok()) return Failure{"its machine tag names no machine: " + machine.message()};
  return machine;
}
