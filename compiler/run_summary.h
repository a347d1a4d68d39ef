#pragma once
#include <chrono>
#include <cstdio>
#include <string>

// What a headless run says about itself on standard error: a progress line, rewritten in place, while a long
// run goes on at a terminal, and one line when it ends.
class RunSummary {
 public:
  using Clock = std::chrono::steady_clock;

  // expected_frames: how many the run makes, 0 when unknown (a run that ends when its keys do). recorded: the
  // frames go to a stream file, and the bytes counted are the file's; otherwise they are the compressed frames'.
  // program begins every line.
  RunSummary(long expected_frames, bool recorded, bool progress, std::FILE* out = stderr,
             Clock::time_point start = Clock::now(), std::string program = "velmora");

  // Progress is for a person watching stderr: it is a terminal, and no per-frame lines share it.
  static bool progress_wanted(bool quiet, bool per_frame_lines_on_stdout);

  // After each frame, with the length of its compressed data.
  void frame_done(int frame_bytes, Clock::time_point now = Clock::now());
  // A signal stopped the run early: the last line begins "velmora: stopped by SIGINT: ".
  void stopped_by(std::string signal_name) { stopped_by_ = std::move(signal_name); }
  // The stream could not be written: the last line counts the compressed frames' bytes, as no file holds them.
  void record_lost() { recorded_ = false; }
  // The last line: "velmora: 300 frames, 86008 bytes recorded, 0.66 s, 455 frames/s".
  void finish(Clock::time_point now = Clock::now());

 private:
  long expected_frames_;
  std::string program_;
  bool recorded_;
  bool progress_;
  std::FILE* out_;
  Clock::time_point start_;
  Clock::time_point next_progress_;
  bool progress_shown_ = false;
  long frames_ = 0;
  long bytes_ = 0;  // the compressed frames'
  std::string stopped_by_;
};
