#pragma once
#include <span>
#include <string>

#include "base/atomic_file.h"
#include "base/byte.h"
#include "chip/machine.h"

// The stream of velmora --record, written frame by frame as the frames are made so that a long ride needs no more
// memory than a short one: each frame after its 2-byte little-endian length. A file is written by the output rule
// (whole at the end, or not at all); "-" takes standard output, and what the tool prints goes to standard error.
// A stream for any machine but the default starts with the record that names it (chip/stream_tag.h).
class StreamRecord {
 public:
  // Fails, with a reason, when the output can't be made.
  Result<void> open(const std::string& record, const Machine& machine);
  // After the first failed write nothing more is written; the reason waits for finish.
  void append(std::span<const Byte> frame);
  bool failed() const { return !error_.empty(); }
  // Completes the output; fails, with a reason, when anything was lost.
  Result<void> finish();

 private:
  OutputFile out_;
  std::string error_;
};
