/*
 * Starts programs for the tests and reports how they ended and what they wrote. The public
 * functions share run_and_wait, which sets up the streams, spawns the program and then hands over
 * to a Waiter. The Waiter decides what happens while the program runs: just wait, send signals
 * once some output appears, or send one when the program is stuck. It must reap the process before
 * it returns, because the captured files are read right after it. Standard output goes to a file
 * in a TempDir, or to a pipe end that the caller made and closes.
 */
#include "support/run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/paths.h"

extern char** environ;

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for the program to end; returns its wait status. out_path is where its standard output goes.
using Waiter = std::function<int(pid_t pid, const std::string& out_path)>;

// Blocks in waitpid, for programs that end without help.
int wait_for_end(pid_t pid, const std::string&) {
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  return wstatus;
}

// out_fd: the standard output to give the program; -1 for a file whose content becomes out.
RunResult run_and_wait(const std::string& program, const std::vector<std::string>& args,
                       const std::string& working_dir, const Waiter& wait, int out_fd = -1) {
  // Lives until the function returns, so the files are read before its destructor removes them.
  TempDir capture;
  const std::string out_path = capture.path() + "/out", err_path = capture.path() + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is empty, so a program that reads it sees the end at once instead of waiting
  // for the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  std::vector<char*> argv;
  // posix_spawn wants pointers to non-const characters. They point into program and args, which
  // outlive the call, and the list must end with a null pointer.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The program takes these signals as a user's shell would give them, also when the tests run in the
  // background, where a shell ignores SIGINT, or under a runner that ignores SIGPIPE.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&signals, signal);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  // Without this flag the set of signals above would have no effect.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  RunResult r;
  // When the spawn fails, the Waiter is not called and r keeps status -1 and signal 0.
  if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0) {
    const int wstatus = wait(pid, out_path);
    // At most one of these holds: exit code 3 gives status 3 and signal 0, while death by SIGTERM
    // leaves status at -1 and sets signal.
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // With out_fd given, out_path was never created, and slurp of a missing file gives an empty
  // string.
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  return r;
}
}  // namespace

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& working_dir) {
  return run_and_wait(program, args, working_dir, wait_for_end);
}

RunResult run_program_interrupted(const std::string& program, const std::vector<std::string>& args, int signal,
                                  const std::function<bool(const std::string& out)>& started, int then) {
  return run_and_wait(program, args, {}, [&](pid_t pid, const std::string& out_path) {
    using namespace std::chrono_literals;
    int wstatus = 0;
    int next = signal;
    // WNOHANG makes waitpid return 0 while the program still runs. Until it is reaped here its pid
    // can't be reused, so kill reaches no other process.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
      // Once next has changed to then, started is no longer asked. With then = 0, next stays
      // signal and the output is read again on each round.
      if (next != signal || started(slurp(out_path))) {
        kill(pid, next);
        next = then ? then : signal;
      }
      std::this_thread::sleep_for(1ms);
    }
    return wstatus;
  });
}

RunResult run_program_interrupted(const std::string& program, const std::vector<std::string>& args, int signal,
                                  const std::string& after) {
  return run_program_interrupted(program, args, signal,
                                 [&](const std::string& out) { return out.find(after) != std::string::npos; });
}

namespace {
// Whether the program's main thread sleeps in a write or an open, as /proc shows it.
bool waits_in_write_or_open(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  // The line begins with the pid, the name in brackets and the state letter, so the third word is
  // the state.
  std::istringstream stat(slurp(proc + "/stat"));
  std::string field, state;
  stat >> field >> field >> state;  // the name has no space: velmora's programs
  long call = -1;
  // The first word is the number of the system call that the thread is blocked in.
  std::istringstream(slurp(proc + "/syscall")) >> call;
  return state == "S" && (call == SYS_write || call == SYS_openat);
}
}  // namespace

RunResult run_program_blocked(const std::string& program, const std::vector<std::string>& args, int signal,
                              bool stalled_output) {
  int ends[2] = {-1, -1};
  // The parent keeps the read end open without reading, so writes block once the pipe is full
  // instead of failing. Both ends close on exec; the program keeps just the copy that adddup2 puts
  // on descriptor 1. Without stalled_output ends[1] stays -1, which selects the capture file.
  if (stalled_output && pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("can't make a pipe");
  if (stalled_output) fcntl(ends[1], F_SETPIPE_SZ, 4096);  // full sooner
  RunResult r = run_and_wait(
      program, args, {},
      [&](pid_t pid, const std::string&) {
        using namespace std::chrono_literals;
        int wstatus = 0, seen_waiting = 0;
        bool signalled = false;
        // The minute starts afresh when the signal is sent, so a program has one minute to get
        // stuck and another to end.
        auto deadline = std::chrono::steady_clock::now() + 60s;
        while (waitpid(pid, &wstatus, WNOHANG) == 0) {
          if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL can't be caught, so this blocking wait reaps the program and stores the
            // status that the caller sees.
            waitpid(pid, &wstatus, 0);
            break;
          }
          // Seen waiting three times running, so that it is not a write passing through.
          seen_waiting = waits_in_write_or_open(pid) ? seen_waiting + 1 : 0;
          // The rounds are 10 ms apart, so three in a row span about 20 ms. One round that sees
          // the program elsewhere starts the count again.
          if (!signalled && seen_waiting >= 3) {
            kill(pid, signal);
            signalled = true;
            deadline = std::chrono::steady_clock::now() + 60s;
          }
          std::this_thread::sleep_for(10ms);
        }
        return wstatus;
      },
      ends[1]);
  if (stalled_output) {
    close(ends[0]);
    close(ends[1]);
  }
  return r;
}

RunResult run_program_into_closed_pipe(const std::string& program, const std::vector<std::string>& args) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("can't make a pipe");
  // Closed before the spawn, or the program would inherit a reader of its own and its writes would
  // not fail.
  close(ends[0]);
  RunResult r = run_and_wait(program, args, {}, wait_for_end, ends[1]);
  close(ends[1]);
  return r;
}

bool record_ride(const std::string& path, const std::string& keys, int frames) {
  return run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", keys, "--frames",
                                                 std::to_string(frames), "--record", path})
             .status == 0;
}

TempDir::TempDir() {
  // mkdtemp replaces the six X in place with a unique ending, so pattern must be a writable
  // string.
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form doesn't throw on a failed removal, which matters in a destructor.
  std::filesystem::remove_all(path_, ignored);
}
