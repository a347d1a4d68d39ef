#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/gif_read.h"
#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
namespace fs = std::filesystem;

std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Frames in a recorded stream: each is its 2-byte little-endian length, then the frame; -1 when it does not split.
long stream_frames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  long frames = 0;
  std::size_t at = 0;
  while (at + 2 <= bytes.size()) {
    at += 2 + (bytes[at] | bytes[at + 1] << 8);
    ++frames;
  }
  return at == bytes.size() ? frames : -1;
}

bool temporary_file_in(const std::string& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!name.ends_with(".vdp") && !name.ends_with(".gif") && !name.ends_with(".png")) return true;
  }
  return false;
}

long trace_lines(const std::string& out) {
  std::istringstream lines(out);
  long n = 0;
  for (std::string line; std::getline(lines, line);) n += line.starts_with("frame=");
  return n;
}

// A long ride stopped by a signal ends after its current frame, writes the stream and the pictures of the frames
// done, says so in its last line and exits as the first signal's status; signals that keep coming while it writes
// (the same or another) leave no temporary file.
TEST(Interrupt, ALongRideStopsAndWritesWhatItMade) {
  const struct {
    int signal;
    const char* name;
    const char* threads;
    int then;  // the signals that follow it
  } cases[] = {{SIGINT, "SIGINT", "1", SIGINT},   {SIGTERM, "SIGTERM", "1", SIGTERM}, {SIGHUP, "SIGHUP", "1", SIGHUP},
               {SIGQUIT, "SIGQUIT", "1", SIGQUIT}, {SIGINT, "SIGINT", "2", SIGINT},   {SIGTERM, "SIGTERM", "2", SIGTERM},
               {SIGINT, "SIGINT", "1", SIGTERM},   {SIGHUP, "SIGHUP", "2", SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", threads " + c.threads + ", then " + std::to_string(c.then));
    TempDir dir;
    const std::string ride = dir.path() + "/ride.vdp", pictures = dir.path() + "/pictures";
    const RunResult r = run_program_interrupted(
        test_paths::velmora_bin(),
        {"--headless", "--quiet", "--keys", "cG", "--frames", "20000", "--trace", "--record", ride, "--out", pictures,
         "--threads", c.threads},
        c.signal, [](const std::string& out) { return out.find("\nframe=3 ") != std::string::npos; }, c.then);
    EXPECT_EQ(r.status, 128 + c.signal) << r.err;
    const long frames = trace_lines(r.out);
    EXPECT_GE(frames, 3);
    EXPECT_EQ(stream_frames(ride), frames);
    const std::string summary = "velmora: stopped by " + std::string(c.name) + ": " + std::to_string(frames) +
                                " frames, " + std::to_string(fs::file_size(ride)) + " bytes recorded, ";
    EXPECT_EQ(r.err.rfind(summary, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"pictures", "ride.vdp"}));
    EXPECT_EQ(names_in(pictures),
              (std::set<std::string>{"bw.png", "bw_x4.png", "colour.png", "colour_x4.png", "main.png"}));
  }
}
// The stream is written as the frames are made, so that a long ride needs no memory for it: its first records
// reach a pipe long before the ride would end.
TEST(Interrupt, TheStreamIsWrittenAsTheRideGoes) {
  const RunResult r = run_program_interrupted(
      test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "cG", "--frames", "3000", "--record", "-"},
      SIGINT, [](const std::string& out) { return !out.empty(); });
  EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
  long frames = 0;
  std::size_t at = 0;
  while (at + 2 <= r.out.size()) {
    at += 2 + (static_cast<unsigned char>(r.out[at]) | static_cast<unsigned char>(r.out[at + 1]) << 8);
    ++frames;
  }
  EXPECT_EQ(at, r.out.size()) << "whole records";
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 3000);
}

// velmora-check stopped by any of these signals while it writes its pictures (as soon as a temporary file is
// there): each picture is the old one or a whole new one, and no temporary file is left.
TEST(Interrupt, TheCheckerLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string ride = dir.path() + "/ride.vdp";
  ASSERT_TRUE(record_ride(ride, "cG", 100));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE(std::to_string(signal) + " run " + std::to_string(run));
      const RunResult r = run_program_interrupted(
          test_paths::velmora_check_bin(),
          {ride, "--player", "--gif", dir.path() + "/ride.gif", "--sheet", dir.path() + "/sheet.png", "--every", "1"},
          signal, [&](const std::string&) { return temporary_file_in(dir.path()); });
      EXPECT_TRUE(r.signal == signal || r.status == 128 + signal || r.status == 0) << r.status << " " << r.err;
      EXPECT_FALSE(temporary_file_in(dir.path()));
      EXPECT_TRUE(!fs::exists(dir.path() + "/ride.gif") || read_gif(dir.path() + "/ride.gif"));
      EXPECT_TRUE(!fs::exists(dir.path() + "/sheet.png") || read_png(dir.path() + "/sheet.png"));
    }
  }
  EXPECT_TRUE(fs::exists(ride));
}
}  // namespace
