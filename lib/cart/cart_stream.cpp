#include "base/whole_number.h"
#include "cart/cart_image.h"

Result<CartStream> read_cart_stream(std::span<const Byte> stream) {
  CartStream out{default_machine, {}};
  std::size_t at = 0;
  while (at < stream.size()) {
    if (stream.size() - at < 2) return Failure{"the stream ends inside a record's length"};
    const std::size_t length = stream[at] | std::size_t{stream[at + 1]} << 8;
    if (stream.size() - at - 2 < length) {
      return Failure{"frame " + grouped_digits(static_cast<long>(out.frames.size()) + 1) + " claims " +
                     grouped_digits(static_cast<long>(length)) + " bytes; the stream ends before them"};
    }
    out.frames.push_back(stream.subspan(at + 2, length));
    at += 2 + length;
  }
  if (out.frames.empty()) return Failure{"the stream holds no frame"};
  return out;
}
