// The tool with a layout file: the file it prints for the built-in railway rides exactly as the built-in one,
// and a bad file stops it before anything else happens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "railway/layout_file.h"
#include "support/paths.h"
#include "support/run.h"

namespace {

RunResult velmora(const std::vector<std::string>& args, const std::string& dir = {}) {
  return run_program(test_paths::velmora_bin(), args, dir);
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(LayoutRun, PrintLayoutWritesTheBuiltInLayout) {
  const RunResult r = velmora({"--print-layout"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, layout_text(built_in_layout()));
}

// A ride in the cab with the points thrown on the way: start-up lines, trace, stream and the five pictures.
TEST(LayoutRun, ThePrintedLayoutRidesAsTheBuiltInOne) {
  TempDir dir;
  const RunResult printed = velmora({"--print-layout"});
  ASSERT_EQ(printed.status, 0);
  std::ofstream(dir.path() + "/built_in.txt") << printed.out;

  const std::vector<std::string> ride = {"--headless", "--keys", "cGFPP", "--frames", "300", "--trace"};
  std::vector<RunResult> runs;
  for (const std::string name : {"a", "b"}) {
    std::filesystem::create_directory(dir.path() + "/" + name);
    std::vector<std::string> args = ride;
    args.insert(args.end(), {"--record", name + ".vdp", "--out", name});
    if (name == "b") args.insert(args.end(), {"--layout", "built_in.txt"});
    runs.push_back(velmora(args, dir.path()));
    ASSERT_EQ(runs.back().status, 0) << runs.back().err;
  }
  EXPECT_EQ(runs[0].out.rfind("adding Path(id=0 ", 0), 0u);
  EXPECT_NE(runs[0].out.find("adding Path(id=81 "), std::string::npos);
  EXPECT_NE(runs[0].out.find("frame=300 "), std::string::npos);
  EXPECT_EQ(runs[1].out, runs[0].out);
  // Standard error holds only the summary line, whose wall time differs from run to run.
  for (const RunResult& run : runs) EXPECT_TRUE(run.err.starts_with("velmora: 300 frames, ")) << run.err;
  const std::string a_stream = file_bytes(dir.path() + "/a.vdp");
  EXPECT_GT(a_stream.size(), 300u * 7);
  EXPECT_EQ(file_bytes(dir.path() + "/b.vdp"), a_stream);
  for (const char* picture : {"main.png", "bw.png", "bw_x4.png", "colour.png", "colour_x4.png"}) {
    const std::string a = file_bytes(dir.path() + "/a/" + picture);
    EXPECT_FALSE(a.empty()) << picture;
    EXPECT_EQ(file_bytes(dir.path() + "/b/" + picture), a) << picture;
  }
}

TEST(LayoutRun, ALoadedLayoutPrintsAsItsOwnFile) {
  TempDir dir;
  const std::string file = dir.path() + "/small.txt";
  std::ofstream(file) << "train 0 0 B 0 # start\n\n  straight 0 0 2\n   straight 1 0 2\nstation 3 3 1 4\n";
  const RunResult r = velmora({"--layout", file, "--print-layout"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\ntrain 0 0 B 0\nwalk 0 0 B\n\nrun-p 0 0 2\nstation 3 3 1 4\n"), std::string::npos) << r.out;
}

// Nothing is printed, written or opened: one line on standard error and status 2, interactive or not.
TEST(LayoutRun, ABadLayoutStopsTheToolFirst) {
  TempDir dir;
  std::ofstream(dir.path() + "/bad.txt") << "train 0 0 B 0\nstraight 0 0 2\nstraight 0 0 9\n";
  const std::string said = "velmora: bad.txt:3:14: turn 9 is out of range (0 to 5)\n";
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--layout", "bad.txt", "--frames", "5", "--record", "ride.vdp", "--out", "."},
      {"--layout", "bad.txt"},
      {"--layout", "bad.txt", "--print-layout"},
  };
  for (const auto& args : runs) {
    const RunResult r = velmora(args, dir.path());
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, said);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  const RunResult missing = velmora({"--headless", "--layout", "missing.txt"}, dir.path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "velmora: missing.txt:1:1: can't read the file: No such file or directory\n");
}

}  // namespace
