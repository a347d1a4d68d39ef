#include "support/xvfb.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

#include "support/x_process.h"

namespace {

// Reads the display number Xvfb writes once it accepts connections; empty if it exits or the time runs out.
std::string read_display_number(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string text;
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[32];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return {};
    text.append(chunk, n);
  }
  return text.substr(0, text.find('\n'));
}

// Servers still running when the process exits early (a fatal error in a death test) are stopped and
// reaped here rather than left to init as zombies. Registered before any connection to them is opened, so
// exit closes those connections first.
std::array<pid_t, 8> running{};

void stop_running_servers() {
  for (pid_t& pid : running)
    if (pid > 0) stop_child(std::exchange(pid, 0));
}

void track(pid_t from, pid_t to) {
  static const bool registered = std::atexit(stop_running_servers) == 0;
  (void)registered;
  for (pid_t& pid : running)
    if (pid == from) {
      pid = to;
      return;
    }
}

}  // namespace

Xvfb::Xvfb(const std::string& screen) {
  const int log_fd = temporary_file();  // what Xvfb says, for the message when it fails
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // -displayfd: Xvfb takes the first free display number and writes it here when ready.
  pid_ = spawn_child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                      "-noreset"},
                     "", -1, log_fd, fds[1]);
  close(fds[1]);
  const std::string number = read_display_number(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    stop_child(pid_);
    const std::string log = file_text(log_fd);
    close(log_fd);
    throw std::runtime_error("Xvfb did not start with screen " + screen + ": " + log);
  }
  close(log_fd);
  display_ = ":" + number;
  track(0, pid_);
}

Xvfb::~Xvfb() {
  track(pid_, 0);
  stop_child(pid_);
}
