#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "base/byte.h"

// The most velmora-check reads of one frame file, which it takes whole: far beyond any frame, and far below what
// the machine can hold. Streams are read record by record, with no limit.
inline constexpr std::size_t largest_input = std::size_t{64} << 20;

// An input opened for reading: a regular file or a pipe, "-" being standard input.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // False, with "can't read NAME: why", for a missing file, a folder, a device and the like.
  bool open(const std::string& path, std::string& error);
  int descriptor() const { return fd_; }
  // How messages name it.
  const std::string& name() const { return name_; }
  // A regular file can be read twice: rewind goes back to its start.
  bool regular() const { return regular_; }
  bool rewind(std::string& error);

 private:
  int fd_ = -1;
  bool owned_ = false;  // standard input stays open
  bool regular_ = false;
  std::string name_;
};

enum class InputRead {
  read,       // bytes hold the whole input
  unusable,   // not a readable regular file or pipe (missing, a folder, a device, a read error)
  too_large,  // more than the limit
};

// Reads a whole input, "-" being standard input, taking at most limit bytes; error says what went wrong.
InputRead read_input(const std::string& path, std::size_t limit, std::vector<Byte>& bytes, std::string& error);
