#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/clips.h"
#include "support/paths.h"
#include "support/run.h"

namespace {
namespace fs = std::filesystem;

// Runs blocked on an output that takes nothing, a FIFO that nobody opens or a pipe that nobody reads, still end
// on one signal: with the signal's status and the stopped run's line (and one saying what was cut short), and
// nothing but finished files beside them.
TEST(BlockedOutput, OneSignalEndsARunThatWaitsOnItsOutput) {
  TempDir dir;
  const std::string clip = dir.path() + "/clip.mp4", fifo = dir.path() + "/fifo", exact = dir.path() + "/exact.vdp";
  ASSERT_TRUE(make_clip("testsrc2=s=160x120:r=25", 1, clip));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string velmora = test_paths::velmora_bin(), encode = test_paths::velmora_encode_bin();
  const std::vector<std::string> ride = {"--headless", "--quiet", "--keys", "G", "--frames", "100000"};
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    std::string program;
    std::vector<std::string> args;
    bool stalled_output;  // standard output a pipe nobody reads
    int signal;
    const char* stopped;  // the last line's start
  } cases[] = {
      {encode, {clip, "-o", fifo}, false, SIGTERM, "velmora-encode: stopped by SIGTERM: 0 frames, "},
      {velmora, with(ride, {"--record", fifo}), false, SIGINT, "velmora: stopped by SIGINT: 0 frames, "},
      {encode, {clip, "--frames", "100000", "-o", "-", "--exact", exact}, true, SIGHUP,
       "velmora-encode: stopped by SIGHUP: "},
      {velmora, with(ride, {"--record", "-"}), true, SIGTERM, "velmora: stopped by SIGTERM: "},
      {velmora, with(ride, {"--trace", "--threads", "2"}), true, SIGINT, "velmora: stopped by SIGINT: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RunResult r = run_program_blocked(c.program, c.args, c.signal, c.stalled_output);
    EXPECT_EQ(r.status, 128 + c.signal) << r.err;
    const std::string program = fs::path(c.program).filename().string() + ": ";
    std::istringstream lines(r.err);
    bool stopped = false;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.starts_with(program)) << r.err;
      stopped = stopped || line.starts_with(c.stopped);
    }
    EXPECT_TRUE(stopped) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        fs::exists(exact) ? std::vector<std::string>{"clip.mp4", "exact.vdp", "fifo"}
                          : std::vector<std::string>{"clip.mp4", "fifo"};
    EXPECT_EQ(names, expected);
  }
  // The stream written beside the stalled one is whole, with the frames made.
  EXPECT_EQ(run_program(test_paths::velmora_check_bin(), {exact, "--stream"}).status, 0);
}
}  // namespace
