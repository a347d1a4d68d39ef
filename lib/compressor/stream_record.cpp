#include "compressor/stream_record.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "chip/stream_tag.h"

namespace {
// "--record -": the stream takes standard output, and what the tool prints as text goes to standard error. -1
// when it can't.
int claim_standard_output() {
  std::fflush(stdout);
  const int fd = dup(STDOUT_FILENO);
  if (fd >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  return fd;
}
}  // namespace

Result<void> StreamRecord::open(const std::string& record, const Machine& machine) {
  if (record != "-") {
    if (Result<void> opened = out_.open(record); !opened.ok()) return opened;
  } else {
    out_.adopt(claim_standard_output());
    if (!out_.stream()) return Failure{std::strerror(errno)};
  }
  // Default-machine streams stay as they always were: untagged.
  if (machine != default_machine) append(machine_tag_frame(machine));
  return {};
}

void StreamRecord::append(std::span<const Byte> frame) {
  if (failed()) return;
  const Byte length[2] = {static_cast<Byte>(frame.size() & 0xFF), static_cast<Byte>(frame.size() >> 8)};
  errno = 0;
  if (std::fwrite(length, 1, 2, out_.stream()) != 2 ||
      std::fwrite(frame.data(), 1, frame.size(), out_.stream()) != frame.size()) {
    error_ = errno ? std::strerror(errno) : "write failed";
  }
}

Result<void> StreamRecord::finish() {
  if (failed()) return Failure{error_};
  return out_.commit();
}
