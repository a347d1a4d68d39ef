#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/paths.h"
#include "support/run.h"

namespace {
namespace fs = std::filesystem;

RunResult velmora(const std::vector<std::string>& args) { return run_program(test_paths::velmora_bin(), args); }

// Missing folders are made as mkdir -p would, for the stream and for the pictures, numbered or not.
TEST(OutputPaths, MissingFoldersAreMade) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_EQ(velmora({"--headless", "--quiet", "--frames", "2", "--record", d + "/a/b/ride.vdp", "--out", d + "/c/d"})
                .status,
            0);
  EXPECT_TRUE(fs::is_regular_file(d + "/a/b/ride.vdp"));
  EXPECT_TRUE(fs::is_regular_file(d + "/c/d/colour.png"));
  ASSERT_EQ(velmora({"--headless", "--quiet", "--frames", "2", "--out", d + "/e/f", "--every", "1"}).status, 0);
  EXPECT_TRUE(fs::is_regular_file(d + "/e/f/main-00002.png"));
}

// An output that can't be written fails the run before its first frame: one line, status 1, nothing on standard
// output (not even the start-up listing), however many frames were asked for.
TEST(OutputPaths, UnwritableOutputsFailBeforeTheFirstFrame) {
  TempDir dir;
  const std::string d = dir.path();
  fs::create_directory(d + "/folder");
  std::ofstream(d + "/file") << "a file, not a folder\n";
  const struct {
    std::vector<std::string> outputs;
    std::string err;  // its start
  } cases[] = {
      {{"--record", d + "/folder"}, "velmora: can't write " + d + "/folder: Is a directory\n"},
      {{"--record", d + "/file/ride.vdp"}, "velmora: can't write " + d + "/file/ride.vdp: "},
      {{"--out", d + "/file"}, "velmora: can't write to " + d + "/file: "},
      {{"--out", d + "/file/pictures", "--every", "10"}, "velmora: can't write to " + d + "/file/pictures: "},
      {{"--record", d + "/ok.vdp", "--out", d + "/file/pictures"}, "velmora: can't write to " + d + "/file/pictures: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputs.back());
    std::vector<std::string> args{"--headless", "--keys", "cG", "--frames", "20000", "--trace"};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    const RunResult r = velmora(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(d + "/ok.vdp"));
}
}  // namespace
