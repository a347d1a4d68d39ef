#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/byte.h"
#include "base/result.h"
#include "chip/machine.h"

// A recorded stream read record by record, holding one frame at a time, so that a ride of any length is checked
// in the memory of its largest frame: each frame preceded by its 2-byte little-endian length. A first record that
// names the stream's machine (chip/stream_tag.h) is no frame: it is read for machine() and passed over.
class StreamReader {
 public:
  // Fills as much of buffer as it can: the count, 0 at the end, or -1 with errno on a read error.
  using Source = std::function<long(std::span<Byte> buffer)>;
  static Source descriptor(int fd);
  static Source bytes(std::span<const Byte> bytes);

  explicit StreamReader(Source source) : source_(std::move(source)) {}

  enum class Next {
    frame,  // frame() holds the next frame
    end,    // after the last frame
  };
  // Fails when the bytes do not split into frames (or there are none), or the machine's record names none,
  // saying why, or when a read fails, with the system's reason (unreadable()).
  Result<Next> next();
  // Reads the first record ahead, so that machine() is known before the first frame is taken; fails as next()
  // does, and the next() after it gives the same failure. next() does this itself when it was not called.
  Result<void> start();
  // The machine the stream names once started; nothing for a stream that names none (the default machine's).
  std::optional<Machine> machine() const { return machine_; }
  // Reads the records left, counting them in frames(); fails as next() does.
  Result<void> read_to_end();
  std::span<const Byte> frame() const { return frame_; }
  // The frames read so far; the one frame() holds is the last of them.
  std::size_t frames() const { return frames_; }
  // Whether the last next() failed reading rather than found the bytes broken.
  bool unreadable() const { return unreadable_; }

 private:
  // Up to n bytes into to, fewer only at the end; -1 on a read error.
  long read_exactly(Byte* to, std::size_t n);
  // The next record into frame_, not counted.
  Result<Next> read_record();

  Source source_;
  std::vector<Byte> frame_;
  std::size_t frames_ = 0;
  bool unreadable_ = false;
  bool started_ = false;
  std::optional<Result<Next>> held_;  // what start() read ahead for next() to give
  std::optional<Machine> machine_;
};
