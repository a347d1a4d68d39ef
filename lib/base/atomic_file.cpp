#include "base/atomic_file.h"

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

#include "base/interruption.h"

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
Result<Target> resolve(const std::string& path) {
  std::string p = path;
  for (int depth = 0; depth <= max_link_depth; ++depth) {
    if (const std::optional<int> fd = named_descriptor(p)) return Target{p, std::nullopt, fd};
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return Failure{std::strerror(errno)};
      return Target{p, std::nullopt, std::nullopt};
    }
    if (!S_ISLNK(st.st_mode)) return Target{p, st, std::nullopt};
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return Failure{std::strerror(errno)};
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = p.rfind('/');
    p = link.starts_with('/') || slash == std::string::npos ? link : p.substr(0, slash + 1) + link;
  }
  return Failure{std::strerror(ELOOP)};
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

// The failure errno names.
Failure failed() { return {errno ? std::strerror(errno) : "write failed"}; }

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

Result<void> write_output_stream(std::FILE* f, const std::function<bool(std::FILE*)>& write) {
  errno = 0;
  if (!write(f) || std::fflush(f) != 0 || std::ferror(f)) return failed();
  return {};
}

Result<void> write_output_stream(std::FILE* f, std::span<const unsigned char> bytes) {
  return write_output_stream(f, writer_of(bytes));
}

OutputFile::OutputFile() : through_(std::make_unique<ThroughOutput>()) {}

void OutputFile::adopt(int fd) { file_.reset(stream_of(fd, through_.get())); }

OutputFile::~OutputFile() {
  if (temporary_.empty()) return;
  file_.reset();
  unlink(temporary_.c_str());
}

Result<void> OutputFile::open(const std::string& path) {
  const Result<Target> resolved = resolve(path);
  if (!resolved.ok()) return resolved.failure();
  const Target& target = *resolved;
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
  if (!file_) return failed();
  return {};
}

Result<void> OutputFile::commit() {
  std::FILE* f = file_.get();
  Result<void> done = write_output_stream(f, [](std::FILE*) { return true; });
  if (done.ok() && !temporary_.empty() && (fsync(fileno(f)) != 0 || fchmod(fileno(f), mode_) != 0)) done = failed();
  if (std::fclose(file_.release()) != 0 && done.ok()) done = failed();
  if (done.ok() && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) done = failed();
  if (done.ok()) temporary_.clear();
  return done;
}

Result<void> write_output_file(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  // Only a temporary file holds the signals back: a FIFO may wait for its reader for ever.
  const Result<Target> target = resolve(path);
  if (!target.ok()) return target.failure();
  std::optional<StopSignalsHeld> held;
  if (written_through_temporary(*target)) held.emplace();
  OutputFile out;
  if (Result<void> opened = out.open(path); !opened.ok()) return opened;
  if (Result<void> written = write_output_stream(out.stream(), write); !written.ok()) return written;
  return out.commit();
}

std::string output_name(const std::string& path) { return path == "-" ? "standard output" : path; }

std::filesystem::path canonical_name(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : canonical;
}

bool same_file_written(const std::string& a, const std::string& b) {
  const Result<Target> resolved_a = resolve(a), resolved_b = resolve(b);
  if (!resolved_a.ok() || !resolved_b.ok()) return false;
  const Target &ta = *resolved_a, &tb = *resolved_b;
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

Result<void> write_output_file(const std::string& path, std::span<const unsigned char> bytes) {
  return write_output_file(path, writer_of(bytes));
}

Result<void> prepare_output_folder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Failure{ec.message()};
  // Also says "Read-only file system", and answers for the effective user, who makes the files.
  if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Failure{std::strerror(errno)};
  return {};
}

Result<void> prepare_output_file(const std::string& path) {
  const Result<Target> resolved = resolve(path);
  if (!resolved.ok()) return resolved.failure();
  const Target& target = *resolved;
  if (target.descriptor) {
    const int flags = fcntl(*target.descriptor, F_GETFL);
    if (flags != -1 && (flags & O_ACCMODE) != O_RDONLY) return {};
    return Failure{std::strerror(flags == -1 ? errno : EBADF)};
  }
  if (target.found && S_ISDIR(target.found->st_mode)) {
    return Failure{std::strerror(EISDIR)};  // as writing it would say
  }
  // A device, a FIFO or a socket is written straight through; it is not opened here, so that a reader waiting on
  // a FIFO sees one writer only.
  if (target.found && !S_ISREG(target.found->st_mode)) {
    if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0) return {};
    return Failure{std::strerror(errno)};
  }
  // The content goes to a temporary file in the folder of the name the links end at.
  const std::size_t slash = target.path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.path.substr(0, slash);
  return prepare_output_folder(dir);
}
