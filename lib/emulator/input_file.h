#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "base/byte.h"
#include "base/result.h"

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

  // Fails, with "can't read NAME: why", for a missing file, a folder, a device and the like.
  Result<void> open(const std::string& path);
  int descriptor() const { return fd_; }
  // How messages name it.
  const std::string& name() const { return name_; }
  // A regular file can be read twice: rewind goes back to its start.
  bool regular() const { return regular_; }
  Result<void> rewind();

 private:
  int fd_ = -1;
  bool owned_ = false;  // standard input stays open
  bool regular_ = false;
  std::string name_;
};

// Reads a whole input, "-" being standard input, taking at most limit bytes. The failure of one that is not a
// readable regular file or pipe (missing, a folder, a device, a read error) has exit status 2, as any unusable
// input; that of one larger than the limit, 1.
Result<std::vector<Byte>> read_input(const std::string& path, std::size_t limit);
