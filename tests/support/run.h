#pragma once
#include <functional>
#include <string>
#include <vector>

// Runs a program with arguments (no shell), in a working folder, and collects what it says.
struct RunResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  std::string out, err;
};
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& working_dir = {});

// As run_program, but once its standard output holds after, the program gets signal every millisecond or so
// until it ends, so that signals also come while it stops and writes what it made.
RunResult run_program_interrupted(const std::string& program, const std::vector<std::string>& args, int signal,
                                  const std::string& after);

// As run_program_interrupted, once started says so, given what the program wrote to standard output so far; the
// signals after the first are then (signal unless told).
RunResult run_program_interrupted(const std::string& program, const std::vector<std::string>& args, int signal,
                                  const std::function<bool(const std::string& out)>& started, int then = 0);

// As run_program, with standard output a pipe that nobody reads when stalled_output, else a file whose content
// becomes out. Once the program waits in a write or an open (a pipe full, a FIFO that nobody opens), it gets signal,
// once. A program still there a minute later is killed: then signal is SIGKILL.
RunResult run_program_blocked(const std::string& program, const std::vector<std::string>& args, int signal,
                              bool stalled_output);

// As run_program, with standard output a pipe whose reader has gone away before the program starts: every write to
// it fails. out stays empty.
RunResult run_program_into_closed_pipe(const std::string& program, const std::vector<std::string>& args);

// Records a quiet headless ride of velmora with keys for frames frames into path; whether it ran cleanly.
bool record_ride(const std::string& path, const std::string& keys, int frames);

// A fresh empty folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
