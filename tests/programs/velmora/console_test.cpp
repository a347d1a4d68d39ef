// Which lines a run writes where: the start-up listing and the digit keys on standard output unless --quiet,
// the summary and what "V" saved on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "support/paths.h"
#include "support/run.h"

namespace {
RunResult velmora(const std::vector<std::string>& args, const std::string& dir = {}) {
  return run_program(test_paths::velmora_bin(), args, dir);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Console, QuietLeavesOnlyWhatWasAskedForOnStdout) {
  const auto loud = velmora({"--headless", "--keys", "1", "--trace"});
  const auto quiet = velmora({"--headless", "--keys", "1", "--trace", "--quiet"});
  ASSERT_EQ(loud.status, 0) << loud.err;
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  const auto loud_lines = lines_of(loud.out);
  const auto quiet_lines = lines_of(quiet.out);
  ASSERT_EQ(quiet_lines.size(), 2u) << quiet.out;
  for (const auto& line : quiet_lines) EXPECT_EQ(line.rfind("frame=", 0), 0u) << line;
  // Without --quiet: the routes first, then the frames with the digit key's line between them.
  ASSERT_GT(loud_lines.size(), 3u);
  EXPECT_EQ(loud_lines.front().rfind("adding ", 0), 0u) << loud_lines.front();
  const std::vector<std::string> loud_tail(loud_lines.end() - 3, loud_lines.end());
  EXPECT_EQ(loud_tail, (std::vector<std::string>{quiet_lines[0], "hack[1]=1", quiet_lines[1]}));
}

// One line at the end, whose bytes are the stream file's.
TEST(Console, HeadlessRunEndsWithOneSummaryLine) {
  TempDir dir;
  const std::string ride = dir.path() + "/ride.vdp";
  for (bool quiet : {false, true}) {
    std::vector<std::string> args = {"--headless", "--keys", "G", "--frames", "20", "--record", ride};
    if (quiet) args.push_back("--quiet");
    const auto r = velmora(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    long frames = 0, bytes = 0;
    double seconds = 0, rate = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "velmora: %ld frames, %ld bytes recorded, %lf s, %lf frames/s", &frames,
                          &bytes, &seconds, &rate),
              4)
        << lines[0];
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(bytes, static_cast<long>(std::filesystem::file_size(ride)));
    EXPECT_GT(rate, 0);
  }
}

// The first frame draws the whole picture and takes longer than a display frame; with nothing moving the
// next is the empty frame.
TEST(Console, SavingAFrameSaysWhatWasSaved) {
  TempDir dir;
  const auto r = velmora({"--headless", "--keys", "VV"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = lines_of(r.err);
  ASSERT_EQ(lines.size(), 3u) << r.err;
  int bytes = 0, cycles = 0, header = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(),
                        "velmora: saved frame.dat: %d bytes, %d cycles (the header says %d: play it with the "
                        "display off)",
                        &bytes, &cycles, &header),
            3)
      << lines[0];
  EXPECT_GT(cycles, 65535);
  EXPECT_EQ(header, 65535);
  EXPECT_EQ(lines[1], "velmora: saved frame.dat: 5 bytes, 10 cycles");
  EXPECT_EQ(std::filesystem::file_size(dir.path() + "/frame.dat"), 5u);
  EXPECT_EQ(lines[2].rfind("velmora: 3 frames, ", 0), 0u) << lines[2];
}
}  // namespace
