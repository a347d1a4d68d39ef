#include <gtest/gtest.h>

#include <vector>

#include "encode/frame_times.h"

namespace {
// The source frame (by number) each of the first display frames shows, for a source of fps frames a second
// stamped k / fps.
std::vector<int> shown(int fps, int rate, double start, int displays) {
  const FrameTimes times(rate, start);
  std::vector<int> frames;
  int k = 0;
  for (int n = 0; n < displays; ++n) {
    while (times.due(static_cast<double>(k + 1) / fps, n)) ++k;
    frames.push_back(k);
  }
  return frames;
}

TEST(FrameTimes, RepeatsOrDropsSourceFramesByTheirTimes) {
  const struct {
    int fps, rate;
    double start;
    std::vector<int> expected;
  } cases[] = {
      {30, 50, 0, {0, 0, 1, 1, 2, 3, 3, 4, 4, 5}},
      {25, 50, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
      {60, 50, 0, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
      {30, 60, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
      {50, 50, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {25, 50, 1.0, {25, 25, 26, 26, 27, 27, 28, 28, 29, 29}},
      {30, 50, 0.5, {15, 15, 16, 16, 17, 18, 18, 19, 19, 20}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.fps, c.rate, c.start, 10), c.expected) << c.fps << " fps at " << c.rate << " Hz from " << c.start;
  }
}
}  // namespace
