/*
 * Starts child processes, waits for them with a time limit and stops those that stay. XProcess
 * ties the steps together: both output streams go to unlinked temporary files, which can be read
 * even while the child runs, and its destructor stops a child that no wait has reaped. Once
 * wait_child has returned a status, that pid must not be used again.
 */
#include "support/x_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

pid_t spawn_child(const std::vector<std::string>& argv, const std::string& display, int out_fd, int err_fd,
                  int keep_fd) {
  // Everything the child needs is built before fork: after it only async-signal-safe calls are allowed.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 8) != "DISPLAY=") env.emplace_back(*e);
  // The inherited DISPLAY is already dropped, so an empty display leaves the child with none.
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<char*> argp, envp;
  for (const auto& a : argv) argp.push_back(const_cast<char*>(a.c_str()));
  argp.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The kernel kills the child when the thread that forked it ends, so a crashed test leaves
    // none running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent died before the line above took effect
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    // The copy dup2 makes does not inherit close-on-exec, so it survives execvpe although
    // temporary_file sets that flag.
    dup2(out_fd >= 0 ? out_fd : null_fd, 1);
    dup2(err_fd >= 0 ? err_fd : null_fd, 2);
    if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  return pid;
}

std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // Death by a signal is reported as a shell does: SIGKILL, number 9, gives 137.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void stop_child(pid_t pid) {
  kill(pid, SIGTERM);
  if (wait_child(pid, std::chrono::seconds(5))) return;
  // SIGKILL can't be caught, and the wait after it reaps the child so that no zombie stays.
  kill(pid, SIGKILL);
  wait_child(pid, std::chrono::seconds(5));
}

int temporary_file() {
  char name[] = "/tmp/velmora-output-XXXXXX";
  const int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("can't create a temporary file");
  // The file has no name from here on and disappears when its last descriptor is closed.
  unlink(name);
  return fd;
}

std::string file_text(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t n;
  // The child's descriptor shares its file offset with fd. pread leaves that offset alone, where
  // read would move the place the child writes to next.
  for (off_t at = 0; (n = pread(fd, chunk, sizeof chunk, at)) > 0; at += n) text.append(chunk, n);
  return text;
}

XProcess::XProcess(const std::vector<std::string>& argv, const std::string& display)
    : out_fd_(temporary_file()), err_fd_(temporary_file()) {
  pid_ = spawn_child(argv, display, out_fd_, err_fd_);
}

XProcess::~XProcess() {
  // A reaped pid may already belong to another process, so it must not be signalled.
  if (!ended_) stop_child(pid_);
  close(out_fd_);
  close(err_fd_);
}

std::optional<int> XProcess::wait_exit(std::chrono::milliseconds timeout) {
  const auto status = wait_child(pid_, timeout);
  if (status) ended_ = true;
  return status;
}

std::string XProcess::stdout_text() const { return file_text(out_fd_); }
std::string XProcess::stderr_text() const { return file_text(err_fd_); }

int run_xdotool(const std::string& display, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = spawn_child(argv, display);
  const auto status = wait_child(pid, std::chrono::seconds(20));
  if (!status) {
    stop_child(pid);
    return -1;
  }
  return *status;
}
