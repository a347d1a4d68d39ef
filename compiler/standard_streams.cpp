/*
 * Carries the program's output to standard output and turns a lost write into a failing exit
 * status. Text reaches stdout through write_standard_output, either directly or by way of the
 * stream's buffer class. The first failure's reason is kept in one static string, which the exit
 * message reads after the last flush. program_main sets the order: descriptors and SIGPIPE first,
 * then the run, then that flush.
 */
#include "compiler/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <streambuf>
#include <string>

namespace {
// Why standard output first lost something; the stream keeps only its error flag, and the flush after the
// failed one succeeds with nothing left to write.
std::string& first_output_error() {
  static std::string reason;
  return reason;
}

void note_output_error() {
  // A failure that leaves errno at 0 still gets a text, since an empty reason means that none is
  // noted yet.
  if (first_output_error().empty()) first_output_error() = errno ? std::strerror(errno) : "write error";
}

// Unbuffered: every character goes straight into standard output's own buffer, as printf's do.
class StandardOutputBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return write_standard_output({&ch, 1}) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // All or nothing: after a short write the stream is told 0, though part of s may have gone
    // out.
    return write_standard_output({s, static_cast<std::size_t>(n)}) ? n : 0;
  }
  int sync() override { return flush_standard_output() ? 0 : -1; }
};
}  // namespace

void open_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // Only EBADF means the descriptor is closed.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself, as the ones below it are open by now.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void take_closed_pipes_as_write_errors() { std::signal(SIGPIPE, SIG_IGN); }

bool write_standard_output(std::string_view text) {
  // Cleared so that an older call's errno isn't taken for this write's reason.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && !std::ferror(stdout)) return true;
  note_output_error();
  return false;
}

std::ostream& standard_output() {
  static StandardOutputBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

std::string one_line(std::string_view text) {
  std::string line;
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, pass unchanged where char is
    // signed.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      line += c;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      line += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
    } else {
      // Room for a backslash, x, two digits and the final null.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      line += hex;
    }
  }
  return line;
}

void print_error_line(std::string_view text) { std::fputs((one_line(text) + '\n').c_str(), stderr); }

bool flush_standard_output() {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return true;
  note_output_error();
  return false;
}

int exit_status_with_output(const char* program, int status) {
  if (flush_standard_output()) return status;
  std::fprintf(stderr, "%s: can't write standard output: %s\n", program, first_output_error().c_str());
  // With output lost, status 0 becomes 1 and status 3 stays 3.
  return status != 0 ? status : 1;
}

int program_main(const char* program, const std::function<int()>& run) {
  open_standard_descriptors();
  take_closed_pipes_as_write_errors();
  return exit_status_with_output(program, run());
}
