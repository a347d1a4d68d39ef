#include "render/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {
// The linux limit on symbolic links followed in one lookup.
constexpr int max_link_depth = 40;

struct Target {
  std::string path;                  // where the links end
  std::optional<struct stat> found;  // what is there, if anything
};

// Follows symbolic links to the name that will hold the content; a dangling link ends at the name it points to.
bool resolve(const std::string& path, Target& target, std::string& error) {
  std::string p = path;
  for (int depth = 0; depth <= max_link_depth; ++depth) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        error = std::strerror(errno);
        return false;
      }
      target = {p, std::nullopt};
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = {p, st};
      return true;
    }
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = readlink(p.c_str(), link.data(), link.size());
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = p.rfind('/');
    p = link.starts_with('/') || slash == std::string::npos ? link : p.substr(0, slash + 1) + link;
  }
  error = std::strerror(ELOOP);
  return false;
}

bool fail(std::string& error) {
  if (error.empty()) error = errno ? std::strerror(errno) : "write failed";
  return false;
}

bool write_straight_through(const std::string& path, const std::function<bool(std::FILE*)>& write,
                            std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return fail(error);
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return fail(error);
  }
  bool ok = write_output_stream(f, write, error);
  if (std::fclose(f) != 0 && ok) ok = fail(error);
  return ok;
}

bool write_through_temporary(const Target& target, const std::function<bool(std::FILE*)>& write,
                             std::string& error) {
  std::string temp = target.path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(error);
  // mkstemp makes the file private to its owner: give it the old file's mode, or that of a new file.
  mode_t mode;
  if (target.found) {
    mode = target.found->st_mode & 07777;
    // The owner stays only where the user may give files away (as root); the mode always does.
    if (fchown(fd, target.found->st_uid, target.found->st_gid) != 0) errno = 0;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(temp.c_str());
    return fail(error);
  }
  bool ok = write_output_stream(f, write, error);
  if (ok && (fsync(fileno(f)) != 0 || fchmod(fileno(f), mode) != 0)) ok = fail(error);
  if (std::fclose(f) != 0 && ok) ok = fail(error);
  if (ok && std::rename(temp.c_str(), target.path.c_str()) != 0) ok = fail(error);
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::function<bool(std::FILE*)> writer_of(std::span<const unsigned char> bytes) {
  return [bytes](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); };
}
}  // namespace

bool write_output_stream(std::FILE* f, const std::function<bool(std::FILE*)>& write, std::string& error) {
  errno = 0;
  if (!write(f)) return fail(error);
  if (std::fflush(f) != 0) return fail(error);
  if (std::ferror(f)) return fail(error);
  return true;
}

bool write_output_stream(std::FILE* f, std::span<const unsigned char> bytes, std::string& error) {
  return write_output_stream(f, writer_of(bytes), error);
}

bool write_output_file(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error) {
  Target target;
  if (!resolve(path, target, error)) return false;
  if (target.found && !S_ISREG(target.found->st_mode)) return write_straight_through(target.path, write, error);
  return write_through_temporary(target, write, error);
}

bool write_output_file(const std::string& path, std::span<const unsigned char> bytes, std::string& error) {
  return write_output_file(path, writer_of(bytes), error);
}

bool prepare_output_folder(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // Also says "Read-only file system", and answers for the effective user, who makes the files.
  if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool prepare_output_file(const std::string& path, std::string& error) {
  Target target;
  if (!resolve(path, target, error)) return false;
  if (target.found && S_ISDIR(target.found->st_mode)) {
    error = std::strerror(EISDIR);  // as writing it would say
    return false;
  }
  // A device, a FIFO or a socket is written straight through; it is not opened here, so that a reader waiting on
  // a FIFO sees one writer only.
  if (target.found && !S_ISREG(target.found->st_mode)) {
    if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0) return true;
    error = std::strerror(errno);
    return false;
  }
  // The content goes to a temporary file in the folder of the name the links end at.
  const std::size_t slash = target.path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.path.substr(0, slash);
  return prepare_output_folder(dir, error);
}
