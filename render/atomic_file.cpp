#include "render/atomic_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "render/interruption.h"

// An output written straight through: its descriptor, and whether a stop signal has made it give up.
struct ThroughOutput {
  int fd = -1;
  bool given_up = false;
};

namespace {
// The linux limit on symbolic links followed in one lookup.
constexpr int max_link_depth = 40;

struct Target {
  std::string path;                  // where the links end
  std::optional<struct stat> found;  // what is there, if anything
  std::optional<int> descriptor;     // an open descriptor named by its /dev/fd or /proc path
};

// N of "/dev/fd/N", "/proc/self/fd/N" or "/proc/PID/fd/N" of this process. Their links read as "pipe:[...]" or
// "socket:[...]" for a pipe, which no path reaches, so they are used as the descriptors they name.
std::optional<int> named_descriptor(const std::string& p) {
  for (const std::string& folder : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                    "/proc/" + std::to_string(getpid()) + "/fd/"}) {
    if (!p.starts_with(folder) || p.size() == folder.size()) continue;
    const std::string number = p.substr(folder.size());
    if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoi(number);
  }
  return std::nullopt;
}

// Follows symbolic links to the name that will hold the content; a dangling link ends at the name it points to.
bool resolve(const std::string& path, Target& target, std::string& error) {
  std::string p = path;
  for (int depth = 0; depth <= max_link_depth; ++depth) {
    if (const std::optional<int> fd = named_descriptor(p)) {
      target = {p, std::nullopt, fd};
      return true;
    }
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        error = std::strerror(errno);
        return false;
      }
      target = {p, std::nullopt, std::nullopt};
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = {p, st, std::nullopt};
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

// Whether a write to fd returns at once: a pipe with room or whose reader has gone, a device, a file.
bool write_returns_now(int fd) {
  pollfd p{fd, POLLOUT, 0};
  return poll(&p, 1, 0) == 1;
}

// Writes all it is given unless a stop signal comes: a FIFO nobody reads or a stalled pipe must not hold a
// stopped run for ever. A write blocked when the signal comes returns with EINTR; from then on only what the
// output takes at once is written, at most a pipe's atomic amount at a time, and the first write that would wait
// gives the output up.
ssize_t write_through(void* cookie, const char* data, std::size_t size) {
  ThroughOutput& out = *static_cast<ThroughOutput*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    const bool stopping = stop_signal() != 0;
    if (stopping && (out.given_up || !write_returns_now(out.fd))) {
      out.given_up = true;
      errno = EINTR;
      break;
    }
    const std::size_t chunk = stopping ? std::min<std::size_t>(size - done, PIPE_BUF) : size - done;
    const ssize_t n = write(out.fd, data + done, chunk);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return done > 0 || size == 0 ? static_cast<ssize_t>(done) : -1;
}

int close_through(void* cookie) { return close(static_cast<ThroughOutput*>(cookie)->fd); }

bool written_through_temporary(const Target& target) {
  return !target.descriptor && (!target.found || S_ISREG(target.found->st_mode));
}

bool fail(std::string& error) {
  if (error.empty()) error = errno ? std::strerror(errno) : "write failed";
  return false;
}

// fd as a stream, or nothing with fd closed; through: the state of a stream written straight through by
// write_through, which must outlive it; null for a temporary file.
std::FILE* stream_of(int fd, ThroughOutput* through) {
  if (fd < 0) return nullptr;
  std::FILE* f = nullptr;
  if (through) {
    *through = {fd};
    f = fopencookie(through, "wb", {nullptr, write_through, nullptr, close_through});
  } else {
    f = fdopen(fd, "wb");
  }
  if (!f) {
    const int saved = errno;
    close(fd);
    errno = saved;
  }
  return f;
}

// mkstemp makes the file private to its owner: give it the old file's mode, or that of a new file.
mode_t mode_for(const Target& target, int fd) {
  if (!target.found) {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }
  // The owner stays only where the user may give files away (as root); the mode always does.
  if (fchown(fd, target.found->st_uid, target.found->st_gid) != 0) errno = 0;
  return target.found->st_mode & 07777;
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

OutputFile::OutputFile() : through_(std::make_unique<ThroughOutput>()) {}

void OutputFile::adopt(int fd) { file_.reset(stream_of(fd, through_.get())); }

OutputFile::~OutputFile() {
  if (temporary_.empty()) return;
  file_.reset();
  unlink(temporary_.c_str());
}

bool OutputFile::open(const std::string& path, std::string& error) {
  Target target;
  if (!resolve(path, target, error)) return false;
  if (target.descriptor) {
    file_.reset(stream_of(fcntl(*target.descriptor, F_DUPFD_CLOEXEC, 0), through_.get()));
  } else if (!written_through_temporary(target)) {
    // A FIFO waits here for its reader; a stop signal ends the wait with EINTR.
    file_.reset(stream_of(::open(target.path.c_str(), O_WRONLY | O_CLOEXEC), through_.get()));
  } else {
    std::string temporary = target.path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) {
      temporary_ = temporary;
      target_ = target.path;
      mode_ = mode_for(target, fd);
      file_.reset(stream_of(fd, nullptr));
    }
  }
  return file_ || fail(error);
}

bool OutputFile::commit(std::string& error) {
  std::FILE* f = file_.get();
  bool ok = write_output_stream(f, [](std::FILE*) { return true; }, error);
  if (ok && !temporary_.empty() && (fsync(fileno(f)) != 0 || fchmod(fileno(f), mode_) != 0)) ok = fail(error);
  if (std::fclose(file_.release()) != 0 && ok) ok = fail(error);
  if (ok && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) ok = fail(error);
  if (ok) temporary_.clear();
  return ok;
}

bool write_output_file(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error) {
  // Only a temporary file holds the signals back: a FIFO may wait for its reader for ever.
  Target target;
  if (!resolve(path, target, error)) return false;
  std::optional<StopSignalsHeld> held;
  if (written_through_temporary(target)) held.emplace();
  OutputFile out;
  if (!out.open(path, error)) return false;
  return write_output_stream(out.stream(), write, error) && out.commit(error);
}

std::filesystem::path canonical_name(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : canonical;
}

bool same_file_written(const std::string& a, const std::string& b) {
  Target ta, tb;
  std::string ignored;
  if (!resolve(a, ta, ignored) || !resolve(b, tb, ignored)) return false;
  if (!written_through_temporary(ta) || !written_through_temporary(tb)) return false;
  if (ta.found || tb.found) {
    return ta.found && tb.found && ta.found->st_dev == tb.found->st_dev && ta.found->st_ino == tb.found->st_ino;
  }
  return canonical_name(ta.path) == canonical_name(tb.path);
}

bool replaces_input(const std::string& input, const std::string& output) {
  if (same_file_written(input, output)) return true;
  struct stat in, out;
  return stat(input.c_str(), &in) == 0 && S_ISREG(in.st_mode) && stat(output.c_str(), &out) == 0 &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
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
  if (target.descriptor) {
    const int flags = fcntl(*target.descriptor, F_GETFL);
    if (flags != -1 && (flags & O_ACCMODE) != O_RDONLY) return true;
    error = std::strerror(flags == -1 ? errno : EBADF);
    return false;
  }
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
