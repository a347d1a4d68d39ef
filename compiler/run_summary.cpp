#include "compiler/run_summary.h"

#include <unistd.h>

#include <utility>

namespace {
// A run shorter than this says nothing until it ends; a longer one updates its progress this often.
constexpr auto progress_after = std::chrono::seconds(2);
constexpr auto progress_every = std::chrono::milliseconds(500);

// A recorded stream holds each frame after its 2-byte length.
constexpr int stream_length_bytes = 2;

double seconds_between(RunSummary::Clock::time_point from, RunSummary::Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}
}  // namespace

RunSummary::RunSummary(long expected_frames, bool recorded, bool progress, std::FILE* out, Clock::time_point start,
                       std::string program)
    : expected_frames_(expected_frames),
      program_(std::move(program)),
      recorded_(recorded),
      progress_(progress),
      out_(out),
      start_(start),
      next_progress_(start + progress_after) {}

bool RunSummary::progress_wanted(bool quiet, bool per_frame_lines_on_stdout) {
  if (quiet || !isatty(STDERR_FILENO)) return false;
  return !(per_frame_lines_on_stdout && isatty(STDOUT_FILENO));
}

void RunSummary::frame_done(int frame_bytes, Clock::time_point now) {
  ++frames_;
  bytes_ += frame_bytes;
  if (!progress_ || now < next_progress_) return;
  next_progress_ = now + progress_every;
  progress_shown_ = true;
  // Carriage return and erase to the end of the line: the line is rewritten in place.
  const double seconds = seconds_between(start_, now);
  std::fprintf(out_, "\r%s: frame %ld", program_.c_str(), frames_);
  // An expected count may be an estimate: once passed, it says nothing.
  const bool total_known = frames_ <= expected_frames_;
  if (total_known) std::fprintf(out_, " of %ld, %ld%%", expected_frames_, 100 * frames_ / expected_frames_);
  std::fprintf(out_, ", %.0f s", seconds);
  if (total_known) std::fprintf(out_, ", %.0f s left", seconds * (expected_frames_ - frames_) / frames_);
  std::fputs("\x1b[K", out_);
  std::fflush(out_);
}

void RunSummary::finish(Clock::time_point now) {
  if (progress_shown_) std::fputs("\r\x1b[K", out_);
  const double seconds = seconds_between(start_, now);
  std::fprintf(out_, "%s: ", program_.c_str());
  if (!stopped_by_.empty()) std::fprintf(out_, "stopped by %s: ", stopped_by_.c_str());
  const long bytes = bytes_ + (recorded_ ? stream_length_bytes * frames_ : 0);
  std::fprintf(out_, "%ld frame%s, %ld bytes %s, %.2f s, %.0f frames/s\n", frames_,
               frames_ == 1 ? "" : "s", bytes, recorded_ ? "recorded" : "compiled", seconds,
               seconds > 0 ? frames_ / seconds : 0.0);
  std::fflush(out_);
}
