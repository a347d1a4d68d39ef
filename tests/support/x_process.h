#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts argv[0] (searched on PATH) with DISPLAY set to `display`, or unset when it is empty; standard output
// and error go to out_fd and err_fd (-1: /dev/null); keep_fd stays open in the child. The child is killed
// if the test process dies first.
pid_t spawn_child(const std::vector<std::string>& argv, const std::string& display, int out_fd = -1,
                  int err_fd = -1, int keep_fd = -1);

// The exit status once the child has ended (128 + signal when killed), or nothing if it still runs when
// `timeout` is over.
std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds timeout);

// Asks the child to end, waits a bounded time, then kills it.
void stop_child(pid_t pid);

// An unlinked temporary file, open for reading and writing; and all that a file holds.
int temporary_file();
std::string file_text(int fd);

// A program run under a display, with its standard output and error kept; stopped on destruction if still
// running.
class XProcess {
 public:
  XProcess(const std::vector<std::string>& argv, const std::string& display);
  ~XProcess();
  XProcess(const XProcess&) = delete;
  XProcess& operator=(const XProcess&) = delete;

  std::optional<int> wait_exit(std::chrono::milliseconds timeout);
  std::string stdout_text() const;
  std::string stderr_text() const;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int out_fd_ = -1, err_fd_ = -1;  // unlinked temporary files
};

// Runs xdotool with these arguments to its end; its exit status.
int run_xdotool(const std::string& display, const std::vector<std::string>& args);
