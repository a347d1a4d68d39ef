/*
 * Drives RunSummary with made-up times and compares what it writes, byte for byte, with the
 * expected text. Each case reports its frames through frame_done, may name a signal, and calls
 * finish before the text is read. All times are passed in, so the machine's speed changes nothing.
 */
#include "compiler/run_summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;
using Clock = RunSummary::Clock;

// What a summary writes, caught in memory.
class Caught {
 public:
  Caught() : file_(open_memstream(&text_, &size_)) {}
  ~Caught() {
    // Closing may still write to the buffer, so it comes before the free, which is the caller's
    // duty with open_memstream.
    std::fclose(file_);
    std::free(text_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    // text_ and size_ are only brought up to date by a flush or a close.
    std::fflush(file_);
    return std::string(text_, size_);
  }

 private:
  char* text_ = nullptr;
  std::size_t size_ = 0;
  // Comes last so that text_ and size_ are initialised before the constructor hands out their
  // addresses.
  std::FILE* file_;
};

TEST(RunSummary, LastLineCountsFramesBytesTimeAndRate) {
  const struct {
    bool recorded;
    const char* stopped_by;
    const char* line;
  } cases[] = {
      // A stream holds each frame after its 2-byte length.
      {true, "", "velmora: 3 frames, 28 bytes recorded, 0.50 s, 6 frames/s\n"},
      {false, "", "velmora: 3 frames, 22 bytes compiled, 0.50 s, 6 frames/s\n"},
      {true, "SIGTERM", "velmora: stopped by SIGTERM: 3 frames, 28 bytes recorded, 0.50 s, 6 frames/s\n"},
  };
  for (const auto& c : cases) {
    Caught out;
    const Clock::time_point start{};
    RunSummary summary(0, c.recorded, false, out.file(), start);
    // 5 + 7 + 10 = 22 bytes, and 3 lengths of 2 bytes make 28 when recorded. The rate is taken at
    // finish: 3 frames in 0.5 s is 6.
    for (int bytes : {5, 7, 10}) summary.frame_done(bytes, start + 100ms);
    if (*c.stopped_by) summary.stopped_by(c.stopped_by);
    summary.finish(start + 500ms);
    EXPECT_EQ(out.text(), c.line);
  }
  Caught out;
  RunSummary one(0, false, false, out.file(), Clock::time_point{});
  one.frame_done(5, Clock::time_point{});
  one.finish(Clock::time_point{} + 250ms);
  EXPECT_EQ(out.text(), "velmora: 1 frame, 5 bytes compiled, 0.25 s, 4 frames/s\n");
}

// Progress starts after two seconds, is rewritten twice a second at most, and is wiped before the last line; with
// the frames expected it says the share done and the time left.
TEST(RunSummary, ProgressOnlyWhenLongAndNotTooOften) {
  const Clock::time_point start{};
  // Frames 1 and 2 come before two seconds, frame 3 is shown at 2.1 s, frame 4 follows too soon,
  // and frame 5 is 0.6 s after the last one shown. Of 100 frames, 2.1 s for 3 leaves 97 × 0.7 = 68
  // s.
  const std::vector<Clock::duration> frame_times = {1s, 1900ms, 2100ms, 2300ms, 2700ms};
  const struct {
    bool progress;
    long expected_frames;
    const char* said;
  } cases[] = {
      {true, 100,
       "\rvelmora: frame 3 of 100, 3%, 2 s, 68 s left\x1b[K\rvelmora: frame 5 of 100, 5%, 3 s, 51 s left\x1b[K\r\x1b[K"
       "velmora: 5 frames, 5 bytes compiled, 3.00 s, 2 frames/s\n"},
      {true, 0,
       "\rvelmora: frame 3, 2 s\x1b[K\rvelmora: frame 5, 3 s\x1b[K\r\x1b[K"
       "velmora: 5 frames, 5 bytes compiled, 3.00 s, 2 frames/s\n"},
      // An estimate passed says no total.
      {true, 4,
       "\rvelmora: frame 3 of 4, 75%, 2 s, 1 s left\x1b[K\rvelmora: frame 5, 3 s\x1b[K\r\x1b[K"
       "velmora: 5 frames, 5 bytes compiled, 3.00 s, 2 frames/s\n"},
      {false, 100, "velmora: 5 frames, 5 bytes compiled, 3.00 s, 2 frames/s\n"},
  };
  for (const auto& c : cases) {
    Caught out;
    RunSummary summary(c.expected_frames, false, c.progress, out.file(), start);
    for (auto t : frame_times) summary.frame_done(1, start + t);
    summary.finish(start + 3s);
    EXPECT_EQ(out.text(), c.said) << c.progress << " " << c.expected_frames;
  }
}
}  // namespace
