#include <gtest/gtest.h>

#include <sstream>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
// The built-in ride as the tool records it, played through the player: the first frame, which builds the whole
// picture from cleared VRAM over several display frames, plays with the display off; every other frame plays
// within its display frame, and the screen ends showing the tool's last colour picture.
TEST(Ride, RecordedRidePlaysThroughThePlayerToTheToolsLastPicture) {
  TempDir dir;
  const RunResult ride =
      run_program(test_paths::velmora_bin(),
                  {"--headless", "--keys", "G", "--frames", "300", "--record", "ride.vdp", "--out", "."}, dir.path());
  ASSERT_EQ(ride.status, 0) << ride.err;

  const RunResult r =
      run_program(test_paths::velmora_check_bin(), {"ride.vdp", "--player", "--png", "final.png"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  int frames = 0;
  while (std::getline(lines, line) && line.starts_with("frame=")) {
    EXPECT_EQ(line.ends_with(" BLANK"), frames == 0) << line;
    ++frames;
  }
  EXPECT_EQ(frames, 300);
  EXPECT_TRUE(line.starts_with("frames=300 blank=1 overruns=0 crowded=0 late=0 ")) << line;
  EXPECT_TRUE(line.ends_with(" picture=same")) << line;

  const auto played = read_png(dir.path() + "/final.png");
  const auto tool = read_png(dir.path() + "/colour.png");
  ASSERT_TRUE(played && tool);
  EXPECT_EQ(played->indices, tool->indices);
}
}  // namespace
