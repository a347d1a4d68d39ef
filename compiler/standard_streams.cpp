#include "compiler/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Why standard output first lost something; the stream keeps only its error flag, and the flush after the
// failed one succeeds with nothing left to write.
std::string& first_output_error() {
  static std::string reason;
  return reason;
}
}  // namespace

void open_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself, as the ones below it are open by now.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

bool flush_standard_output() {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return true;
  if (first_output_error().empty()) first_output_error() = errno ? std::strerror(errno) : "write error";
  return false;
}

int exit_status_with_output(const char* program, int status) {
  if (flush_standard_output()) return status;
  std::fprintf(stderr, "%s: can't write standard output: %s\n", program, first_output_error().c_str());
  return status != 0 ? status : 1;
}
