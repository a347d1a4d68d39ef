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
InputRead read_all(int fd, const std::string& name, std::size_t limit, std::vector<Byte>& bytes, std::string& error) {
  constexpr std::size_t chunk = 1 << 16;
  bytes.clear();
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + std::min(chunk, limit + 1 - at));
    const ssize_t n = read(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (n < 0) {
      error = "can't read " + name + ": " + std::strerror(errno);
      return InputRead::unusable;
    }
    bytes.resize(at + static_cast<std::size_t>(n));
    if (n == 0) return InputRead::read;
    if (bytes.size() > limit) {
      error = name + " holds more than the " + std::to_string(limit) + " bytes that are read of it";
      return InputRead::too_large;
    }
  }
}
}  // namespace

InputFile::~InputFile() {
  if (owned_) close(fd_);
}

bool InputFile::open(const std::string& path, std::string& error) {
  const bool standard_input = path == "-";
  name_ = standard_input ? "standard input" : path;
  fd_ = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  owned_ = !standard_input && fd_ >= 0;
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) {
    error = "can't read " + name_ + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    error = "can't read " + name_ + ": it is " + kind_of(st.st_mode) + ", not a regular file or pipe";
    return false;
  }
  // Standard input from a file may start part way in; only a file opened here is read again from its start.
  regular_ = owned_ && S_ISREG(st.st_mode);
  return true;
}

bool InputFile::rewind(std::string& error) {
  if (lseek(fd_, 0, SEEK_SET) == 0) return true;
  error = "can't read " + name_ + ": " + std::strerror(errno);
  return false;
}

InputRead read_input(const std::string& path, std::size_t limit, std::vector<Byte>& bytes, std::string& error) {
  InputFile input;
  if (!input.open(path, error)) return InputRead::unusable;
  return read_all(input.descriptor(), input.name(), limit, bytes, error);
}
