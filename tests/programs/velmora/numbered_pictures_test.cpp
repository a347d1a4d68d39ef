/*
 * Runs the headless program with numbered picture output and holds it against runs of the same
 * keys that stop at the matching frame. Both sides write into temporary folders of their own, and
 * the pictures are read back as palette indices and palettes. A second test feeds incomplete or
 * contradictory options and expects a refusal that leaves the working folder empty.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
RunResult velmora(const std::vector<std::string>& args, const std::string& dir = {}) {
  return run_program(test_paths::velmora_bin(), args, dir);
}

const char* const windows[] = {"main", "bw", "bw_x4", "colour", "colour_x4"};

// --every 3 over 7 frames of a cab ride: pictures 1, 2 and 3 are frames 1, 4 and 7, each equal to the pictures of
// a run stopped there; the last frame's unnumbered pictures are not written.
TEST(NumberedPictures, EqualThePicturesOfRunsStoppedAtTheirFrames) {
  TempDir every;
  const RunResult r = velmora({"--headless", "--keys", "cG", "--frames", "7", "--out", every.path(), "--every", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With a step of 3, picture n shows frame 1 + 3 * (n - 1), so 00003 is frame 7, which is also
  // the last frame of the run.
  for (const auto& [number, frame] : {std::pair{"00001", 1}, std::pair{"00002", 4}, std::pair{"00003", 7}}) {
    TempDir stopped;
    ASSERT_EQ(velmora({"--headless", "--keys", "cG", "--frames", std::to_string(frame), "--out", stopped.path()}).status,
              0);
    for (const char* window : windows) {
      SCOPED_TRACE(std::string(window) + " of frame " + std::to_string(frame));
      const auto numbered = read_png(every.path() + "/" + window + "-" + number + ".png");
      const auto alone = read_png(stopped.path() + "/" + window + ".png");
      ASSERT_TRUE(numbered && alone);
      EXPECT_TRUE(numbered->indices == alone->indices);
      EXPECT_EQ(numbered->palette, alone->palette);
    }
  }
  // Both reads succeeded inside the loop, or its ASSERT would have left the test, so they can be
  // dereferenced here.
  const auto first = read_png(every.path() + "/colour-00001.png");
  const auto second = read_png(every.path() + "/colour-00002.png");
  EXPECT_FALSE(first->indices == second->indices) << "the ride moves, so the order shows";
  // A fourth picture would be frame 10, past the 7 frames asked for.
  EXPECT_FALSE(std::filesystem::exists(every.path() + "/main-00004.png"));
  EXPECT_FALSE(std::filesystem::exists(every.path() + "/main.png"));
}

TEST(NumberedPictures, EveryNeedsOutAndACount) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--headless", "--every", "3"},
           {"--headless", "--out", ".", "--every", "0"},
           {"--headless", "--out", ".", "--every"},
           {"--every", "3", "--out", "."},
       }) {
    TempDir dir;
    const auto r = velmora(args, dir.path());
    EXPECT_EQ(r.status, 2) << args.back();
    // On an empty string find gives npos and size() - 1 wraps to the same value, so the one-line
    // check below would pass without any message.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}
}  // namespace
