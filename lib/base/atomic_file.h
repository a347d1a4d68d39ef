#pragma once
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "base/result.h"

// Writes an output so that nothing it replaces is destroyed. A regular file, a name not yet taken, or a symbolic
// link to either: the content goes to a temporary file beside the file the links end at, which is renamed over
// it once complete, so readers see the old whole file or the new whole file; the links stay, and a file that was
// there keeps its mode. Anything else (a device, a FIFO, a socket) is written straight through, and so is an open
// descriptor named as /dev/fd/N or /proc/self/fd/N (a shell's >(...)); once a stop signal has come
// (stop_on_signals), such an output that takes nothing more at once is given up, so that a FIFO nobody reads can't
// hold the run. A failure says why, and a regular target is untouched. write returns false on a failed
// write. SIGINT, SIGTERM, SIGHUP and SIGQUIT wait while a temporary file exists, so that none outlives the process.
Result<void> write_output_file(const std::string& path, const std::function<bool(std::FILE*)>& write);
Result<void> write_output_file(const std::string& path, std::span<const unsigned char> bytes);

// An output written as it is made, by the rule of write_output_file, for one too large to gather first. Whoever
// keeps it open through a long run handles the signals that would end the process (stop_on_signals), as a
// temporary file exists until commit; dropped uncommitted, it leaves no temporary file and the old file as it was.
struct ThroughOutput;
class OutputFile {
 public:
  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Fails, with a reason, when the output can't be made.
  Result<void> open(const std::string& path);
  // Takes an open descriptor (standard output's) to write straight through; commit closes it. stream() is null when
  // it can't be taken.
  void adopt(int fd);
  std::FILE* stream() const { return file_.get(); }
  // Flushes and closes the output, putting a temporary file in its place; fails, with a reason, when anything
  // written was lost, and then a regular target is untouched.
  Result<void> commit();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<ThroughOutput> through_;  // what a stream written straight through writes by; outlives it
  std::unique_ptr<std::FILE, Closer> file_;
  std::string temporary_;  // empty when written straight through
  std::string target_;
  mode_t mode_ = 0;
};

// The name a path takes: the absolute path of the part that exists, links followed, then the rest as written, so
// that a.png, ./a.png and $PWD/a.png are one name whether the file exists or not.
std::filesystem::path canonical_name(const std::string& path);

// How a message names an output: "-" is standard output.
std::string output_name(const std::string& path);

// Whether an output written to b would replace what a names: the same regular file (by device and inode), or the
// same name not yet taken (by canonical_name), after symbolic links. Devices, FIFOs and descriptors are not
// replaced, so never the same.
bool same_file_written(const std::string& a, const std::string& b);

// Whether writing output would replace or write into the file that input reads: same_file_written, or the same
// regular file by device and inode however either is named (an input given as /dev/fd/3, an output through a
// descriptor).
bool replaces_input(const std::string& input, const std::string& output);

// Checks, before a long run, that an output can be written at its end: makes the folders its path needs (as
// mkdir -p) and refuses a folder in its place or a folder where the new file cannot be made. Fails, with a
// one-line reason, when the output can't be written.
Result<void> prepare_output_file(const std::string& path);
// The same for a folder that will receive files: makes it and its parents, and checks that files can be made in it.
Result<void> prepare_output_folder(const std::string& dir);

// Writes to an open stream, flushes it and checks it for errors (standard output, a pipe).
Result<void> write_output_stream(std::FILE* f, const std::function<bool(std::FILE*)>& write);
Result<void> write_output_stream(std::FILE* f, std::span<const unsigned char> bytes);
