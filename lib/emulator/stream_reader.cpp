/*
 * Splits a byte source into length-prefixed records and hands them out one at a time from a single
 * reused buffer. The first record is read ahead to see whether it names a machine; what follows
 * from that is held until next gives it out. Later calls of next read straight from the source.
 */
#include "emulator/stream_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "chip/stream_tag.h"
#include "emulator/frame_file.h"

StreamReader::Source StreamReader::descriptor(int fd) {
  return [fd](std::span<Byte> buffer) -> long {
    for (;;) {
      const ssize_t n = read(fd, buffer.data(), buffer.size());
      // A read broken off by a signal is tried again, not reported as an error.
      if (n >= 0 || errno != EINTR) return n;
    }
  };
}

StreamReader::Source StreamReader::bytes(std::span<const Byte> bytes) {
  // The position lives in the closure, so each copy of this Source advances on its own.
  return [bytes, at = std::size_t{0}](std::span<Byte> buffer) mutable -> long {
    const std::size_t n = std::min(buffer.size(), bytes.size() - at);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
    at += n;
    return static_cast<long>(n);
  };
}

long StreamReader::read_exactly(Byte* to, std::size_t n) {
  std::size_t got = 0;
  // A source may give fewer bytes than asked before its end, as a pipe does, so only a count of 0
  // stops the loop early.
  while (got < n) {
    const long k = source_({to + got, n - got});
    if (k < 0) return -1;
    if (k == 0) break;
    got += static_cast<std::size_t>(k);
  }
  return static_cast<long>(got);
}

Result<void> StreamReader::read_to_end() {
  for (;;) {
    const Result<Next> read = next();
    if (!read.ok()) return read.failure();
    if (*read == Next::end) return {};
  }
}

Result<void> StreamReader::start() {
  if (!started_) {
    started_ = true;
    Result<Next> first = read_record();
    if (first.ok() && *first == Next::frame) {
      if (std::optional<Result<Machine>> tag = machine_in_tag(frame_)) {
        if (tag->ok()) {
          machine_ = **tag;
          first = read_record();
        } else {
          first = tag->failure();
        }
      }
    }
    held_ = std::move(first);
  }
  // The failure stays in held_, so that next can give it again.
  if (held_ && !held_->ok()) return held_->failure();
  return {};
}

Result<StreamReader::Next> StreamReader::next() {
  (void)start();
  Result<Next> read = Next::end;
  if (held_) {
    read = std::move(*held_);
    held_.reset();
  } else {
    read = read_record();
  }
  // Counting here, not in read_record, keeps the machine's record out of frames().
  if (read.ok() && *read == Next::frame) ++frames_;
  return read;
}

Result<StreamReader::Next> StreamReader::read_record() {
  const auto unreadable = [&]() -> Result<Next> {
    unreadable_ = true;
    return Failure{std::strerror(errno)};
  };
  Byte length_bytes[2];
  const long got = read_exactly(length_bytes, 2);
  if (got < 0) return unreadable();
  // The end is accepted only between records and after a counted frame, so a stream with nothing
  // but a machine's record fails as holding no frames.
  if (got == 0 && frames_ > 0) return Next::end;
  if (got < 2) {
    return Failure{got == 0 ? "stream holds no frames" : "stream ends inside the length of " + frame_name(frames_)};
  }
  const std::size_t length = static_cast<std::size_t>(length_bytes[0] | length_bytes[1] << 8);
  // This overwrites the last frame, so a span taken from frame() is good only until the next read.
  // A length of 0 gives an empty frame.
  frame_.resize(length);
  const long read = read_exactly(frame_.data(), length);
  if (read < 0) return unreadable();
  if (static_cast<std::size_t>(read) < length) {
    return Failure{frame_name(frames_) + " of " + std::to_string(length) + " bytes runs past the end of the stream"};
  }
  return Next::frame;
}
