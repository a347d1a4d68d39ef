// "v" then "V" in a headless run saves a frame that rebuilds the whole picture from cleared VRAM; the checker runs
// it and draws what the VDP would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "chip/vdp_chip.h"
#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HeadlessFrame, SavedFrameRebuildsThePictureOnTheScreen) {
  TempDir dir;
  const RunResult run = run_program(test_paths::velmora_bin(), {"--headless", "--keys", "vV", "--out", dir.path()},
                                    dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string frame = dir.path() + "/frame.dat";
  const RunResult check = run_program(test_paths::velmora_check_bin(), {frame, "--png", dir.path() + "/drawn.png"});
  ASSERT_EQ(check.status, 0) << check.out << check.err;

  const auto drawn = read_png(dir.path() + "/drawn.png");
  const auto shown = read_png(dir.path() + "/colour.png");
  ASSERT_TRUE(drawn && shown);
  ASSERT_EQ(drawn->indices.size(), shown->indices.size());
  int marks = 0;
  for (int y = 0; y < picture_height; ++y) {
    for (int x = 0; x < picture_width; ++x) {
      if (drawn->index(x, y) == shown->index(x, y)) continue;
      // Late colour writes are marked white or magenta on the first two pixels of their run.
      const int mark = shown->index(x, y);
      ASSERT_TRUE(x % 8 < 2 && (mark == 15 || mark == 13)) << x << "," << y;
      ++marks;
    }
  }
  SUCCEED() << marks << " marked pixels";
}

TEST(HeadlessFrame, SecondSaveWithNothingMovingIsTheEmptyFrame) {
  TempDir dir;
  const RunResult run = run_program(test_paths::velmora_bin(), {"--headless", "--keys", "VV"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_bytes(dir.path() + "/frame.dat"), (std::vector<unsigned char>{0x05, 0x00, 0x0A, 0x00, 0xC9}));
}

// The run goes on to its end, which then says that a save failed.
TEST(HeadlessFrame, UnwritableFrameSaysSoAndGoesOnButTheRunFails) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "/frame.dat");  // a folder in the way
  const RunResult run = run_program(test_paths::velmora_bin(), {"--headless", "--keys", "VV", "--trace"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("frame=3 "), std::string::npos) << run.out;
  EXPECT_EQ(run.err.rfind("velmora: can't write frame.dat: ", 0), 0u) << run.err;
  // One line for each "V", then the run's summary.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
  EXPECT_NE(run.err.find("\nvelmora: 3 frames, "), std::string::npos) << run.err;
}
}  // namespace
