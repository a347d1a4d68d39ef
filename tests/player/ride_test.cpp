#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
  while (line.starts_with("display=")) std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("frames=300 blank=1 overruns=0 crowded=0 late=0 ")) << line;
  EXPECT_TRUE(line.ends_with(" picture=same")) << line;

  const auto played = read_png(dir.path() + "/final.png");
  const auto tool = read_png(dir.path() + "/colour.png");
  ASSERT_TRUE(played && tool);
  EXPECT_EQ(played->indices, tool->indices);
}

std::string last_line(const std::string& out) {
  const std::size_t end = out.find_last_not_of('\n');
  return out.substr(out.rfind('\n', end) + 1, end - out.rfind('\n', end));
}

// Cuts to the cab, to wireframe and back, and a rebuild after "v": the frames whose header says 65535 cycles are
// played with the display off, and none loses a write; played with the display on they tear, but still lose none.
TEST(Ride, CutsPlayBlankAndNoWriteIsLostEvenWithTheDisplayOn) {
  TempDir dir;
  const RunResult ride = run_program(test_paths::velmora_bin(),
                                     {"--headless", "--keys", "GcGWGvGcGWG", "--frames", "60", "--record", "cuts.vdp"},
                                     dir.path());
  ASSERT_EQ(ride.status, 0) << ride.err;

  const RunResult blank = run_program(test_paths::velmora_check_bin(), {"cuts.vdp", "--player"}, dir.path());
  EXPECT_EQ(blank.status, 0) << blank.err;
  const std::string summary = last_line(blank.out);
  EXPECT_TRUE(summary.starts_with("frames=60 blank=")) << summary;
  EXPECT_NE(summary.find(" overruns=0 crowded=0 "), std::string::npos) << summary;
  EXPECT_EQ(summary.find(" blank=0 "), std::string::npos) << summary;
  EXPECT_TRUE(summary.ends_with(" picture=same")) << summary;

  const RunResult shown =
      run_program(test_paths::velmora_check_bin(), {"cuts.vdp", "--player", "--display-on"}, dir.path());
  EXPECT_EQ(shown.status, 0) << shown.err;
  const std::string on = last_line(shown.out);
  EXPECT_TRUE(on.starts_with("frames=60 blank=0 ")) << on;
  EXPECT_NE(on.find(" crowded=0 "), std::string::npos) << on;
  EXPECT_TRUE(on.ends_with(" picture=same")) << on;
}
}  // namespace

namespace {
// On every preset and an odd machine (ports 10h and 11h, 3 MHz, 60 Hz), a ride with a cut to the cab, recorded
// for that machine and played by the player set for it, ends with the tool's picture and loses no write, shown
// blank or with the display on.
TEST(Ride, EveryMachinePlaysItsOwnRide) {
  for (const char* machine : {"4mhz-50hz", "3.58mhz-60hz", "3.58mhz-50hz",
                              "data=16,control=17,clock=3000000,rate=60,lines=262,free=70"}) {
    SCOPED_TRACE(machine);
    TempDir dir;
    const RunResult ride = run_program(
        test_paths::velmora_bin(),
        {"--headless", "--machine", machine, "--keys", "GcG", "--frames", "40", "--record", "r.vdp"}, dir.path());
    ASSERT_EQ(ride.status, 0) << ride.err;
    for (const bool display_on : {false, true}) {
      std::vector<std::string> args{"r.vdp", "--player", "--machine", machine};
      if (display_on) args.push_back("--display-on");
      const RunResult r = run_program(test_paths::velmora_check_bin(), args, dir.path());
      EXPECT_EQ(r.status, 0) << r.err;
      const std::string summary = last_line(r.out);
      EXPECT_TRUE(summary.starts_with(display_on ? "frames=40 blank=0 " : "frames=40 blank=2 overruns=0 ")) << summary;
      EXPECT_NE(summary.find(" crowded=0 "), std::string::npos) << summary;
      EXPECT_TRUE(summary.ends_with(" picture=same")) << summary;
    }
  }
}
}  // namespace

namespace {
long figure(const std::string& summary, const std::string& name) {
  const std::size_t at = summary.find(" " + name + "=");
  return at == std::string::npos ? -1 : std::stol(summary.substr(at + name.size() + 2));
}

// With --fit, the start, a cut to the cab and one to wireframe, 10 frames apart ('.' is no key), play with the
// display on: no frame reaches the blank limit, overruns, crowds the chip, writes a colour late or tears a row;
// the screen falls behind the exact pictures, the default mode's, for at most 2 display frames at 50 Hz and 3 at
// 60 Hz at each, and the ride ends on the same picture.
TEST(Ride, FitPlaysEveryCutWithTheDisplayOn) {
  for (const auto& [machine, catch_up] : {std::pair{"3.58mhz-60hz-m1", 3}, std::pair{"3.58mhz-50hz", 2}}) {
    SCOPED_TRACE(machine);
    TempDir dir;
    for (const char* mode : {"exact.vdp", "fit.vdp"}) {
      std::vector<std::string> args{"--headless", "--machine", machine, "--keys", "G.........c.........W",
                                    "--frames", "40", "--record", mode};
      if (std::string(mode) == "fit.vdp") args.push_back("--fit");
      const RunResult ride = run_program(test_paths::velmora_bin(), args, dir.path());
      ASSERT_EQ(ride.status, 0) << ride.err;
    }
    const RunResult r =
        run_program(test_paths::velmora_check_bin(),
                    {"fit.vdp", "--player", "--fit", "--display-on", "--machine", machine, "--exact", "exact.vdp"},
                    dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string summary = last_line(r.out);
    EXPECT_TRUE(summary.starts_with("frames=40 blank=0 overruns=0 crowded=0 late=0 ")) << summary;
    EXPECT_TRUE(summary.ends_with(" picture=same")) << summary;
    EXPECT_GT(figure(summary, "behind"), 0) << summary;
    EXPECT_LE(figure(summary, "longest_behind"), catch_up) << summary;
    EXPECT_NE(r.out.find("behind=0\nframes=40 "), std::string::npos) << "the last display frame is not behind";
  }
}
}  // namespace

namespace {
// Frames compiled with --fit for a program that enters them later than the player does (a larger latency) still
// play clean when the player enters them sooner: rows written after the VDP drew them wait for the soonest entry.
TEST(Ride, FitFramesForALaterEntryPlayCleanEnteredSooner) {
  for (const char* latency : {"130", "150", "200"}) {
    const std::string machine = std::string("3.58mhz-60hz,latency=") + latency;
    SCOPED_TRACE(machine);
    TempDir dir;
    const RunResult ride = run_program(
        test_paths::velmora_bin(),
        {"--headless", "--machine", machine, "--keys", "cG", "--frames", "20", "--fit", "--record", "fit.vdp"},
        dir.path());
    ASSERT_EQ(ride.status, 0) << ride.err;
    const RunResult r = run_program(test_paths::velmora_check_bin(),
                                    {"fit.vdp", "--player", "--fit", "--display-on", "--machine", machine}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(last_line(r.out).starts_with("frames=20 blank=0 overruns=0 crowded=0 late=0 ")) << last_line(r.out);
  }
}
}  // namespace
