/*
 * Splits a stream into its frames, each behind a two-byte length, low byte first, and takes the
 * machine from a leading tag record if there is one, else the default.
 */
#include "base/whole_number.h"
#include "cart/cart_image.h"
#include "chip/stream_tag.h"

Result<CartStream> read_cart_stream(std::span<const Byte> stream) {
  CartStream out{default_machine, {}};
  std::size_t at = 0;
  bool first = true;
  while (at < stream.size()) {
    if (stream.size() - at < 2) return Failure{"the stream ends inside a record's length"};
    const std::size_t length = stream[at] | std::size_t{stream[at + 1]} << 8;
    // Subtracting cannot wrap, as two bytes are known to remain.
    if (stream.size() - at - 2 < length) {
      return Failure{"frame " + grouped_digits(static_cast<long>(out.frames.size()) + 1) + " claims " +
                     grouped_digits(static_cast<long>(length)) + " bytes; the stream ends before them"};
    }
    const std::span<const Byte> frame = stream.subspan(at + 2, length);
    at += 2 + length;
    // A tag record first names the machine; it is no frame.
    if (const std::optional<Result<Machine>> tag = first ? machine_in_tag(frame) : std::nullopt) {
      if (!tag->ok()) return Failure{"the stream's machine tag: " + tag->message()};
      out.machine = tag->value();
    } else {
      out.frames.push_back(frame);
    }
    // Cleared after any first record, so a later one that looks like a tag counts as a frame.
    first = false;
  }
  // A stream of a tag alone also fails here.
  if (out.frames.empty()) return Failure{"the stream holds no frame"};
  return out;
}
