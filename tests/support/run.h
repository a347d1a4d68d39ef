#pragma once
#include <string>
#include <vector>

// Runs a program with arguments (no shell), in a working folder, and collects what it says.
struct RunResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out, err;
};
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& working_dir = {});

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
