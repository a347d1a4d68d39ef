/*
 * Opens a path or standard input, refuses what is neither a regular file nor a pipe, and reads it
 * whole up to a limit. read_input holds an InputFile for the length of the call and hands its
 * descriptor to read_all; the destructor then closes it on each way out, unless it is standard
 * input. Failures come back as Result values that name the input.
 */
#include "emulator/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace {
std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Takes the bytes of an open regular file or pipe, one more than the limit at most.
Result<std::vector<Byte>> read_all(int fd, const std::string& name, std::size_t limit) {
  constexpr std::size_t chunk = 1 << 16;
  std::vector<Byte> bytes;
  for (;;) {
    const std::size_t at = bytes.size();
    // Asks for up to one byte past the limit, so that an input too large shows itself: with a
    // limit of 100,000 the first read asks for 65,536 bytes, the second for at most 34,465. bytes
    // is never past the limit here, so at least 1 byte is asked for and a read of 0 means the end.
    bytes.resize(at + std::min(chunk, limit + 1 - at));
    const ssize_t n = read(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) {
      // Drops the room just added, or the retry would leave zero bytes in the middle.
      bytes.resize(at);
      continue;
    }
    if (n < 0) return Failure{"can't read " + name + ": " + std::strerror(errno), 2};
    bytes.resize(at + static_cast<std::size_t>(n));
    if (n == 0) return bytes;
    if (bytes.size() > limit) {
      return Failure{name + " holds more than the " + std::to_string(limit) + " bytes that are read of it"};
    }
  }
}
}  // namespace

InputFile::~InputFile() {
  if (owned_) close(fd_);
}

Result<void> InputFile::open(const std::string& path) {
  const bool standard_input = path == "-";
  name_ = standard_input ? "standard input" : path;
  fd_ = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  owned_ = !standard_input && fd_ >= 0;
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return Failure{"can't read " + name_ + ": " + std::strerror(errno)};
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    return Failure{"can't read " + name_ + ": it is " + kind_of(st.st_mode) + ", not a regular file or pipe"};
  }
  // Standard input from a file may start part way in; only a file opened here is read again from its start.
  regular_ = owned_ && S_ISREG(st.st_mode);
  return {};
}

Result<void> InputFile::rewind() {
  if (lseek(fd_, 0, SEEK_SET) == 0) return {};
  return Failure{"can't read " + name_ + ": " + std::strerror(errno)};
}

Result<std::vector<Byte>> read_input(const std::string& path, std::size_t limit) {
  InputFile input;
  if (const Result<void> opened = input.open(path); !opened.ok()) return Failure{opened.message(), 2};
  return read_all(input.descriptor(), input.name(), limit);
}
