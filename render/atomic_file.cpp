#include "render/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

bool write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           std::string& error) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    error = std::strerror(errno);
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  errno = 0;
  bool ok = write(f);
  if (!ok && error.empty()) error = errno ? std::strerror(errno) : "write failed";
  if (std::fflush(f) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok && fsync(fileno(f)) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  // mkstemp creates the file private to its owner; give it the usual permissions of a new file.
  if (ok) {
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temp.c_str(), 0666 & ~mask);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool write_file_atomically(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
  return write_file_atomically(
      path, [&](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); }, error);
}
