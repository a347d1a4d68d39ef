/*
 * Runs the velmora program as a child process and checks what a caller sees of its command line:
 * the exit status, the text on each output stream and the files left behind. In these tests 0
 * means the run went through, 2 that the options were refused, and 1 that the options were
 * accepted but the output could not be written. The tests share no state, and those that look at
 * files make a TempDir of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
// dir is the child's working directory, so relative paths in args end up inside it.
RunResult velmora(const std::vector<std::string>& args, const std::string& dir = {}) {
  return run_program(test_paths::velmora_bin(), args, dir);
}

TEST(Cli, HeadlessRunsQuitWithStatusZero) {
  // The failure text takes args.back(), so a row must hold at least one argument.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--headless", "--keys", "ST", "--frames", "3"},
           {"--headless", "--keys", "GW", "--threads", "1"},
           {"--headless", "--keys", "Gq", "--threads", "0002"},
           {"--headless", "--keys", "q"},
           {"--headless", "--keys", "\\e"},
           {"--headless", "--keys", "ab\\\\"},
           {"--headless"},
       }) {
    const auto r = velmora(args);
    EXPECT_EQ(r.status, 0) << args.back() << r.err;
    // Nothing but the summary line.
    EXPECT_EQ(r.err.rfind("velmora: ", 0), 0u) << r.err;
    // The first newline is also the last character, which means exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST(Cli, BadOptionsSayOneLineAndExitTwo) {
  // Numbers must be plain digits and in range: "3x", "+3" and "-3" are refused, and so are 0 and
  // 1025 threads. Other rows try options that do not go together, such as --print-layout with
  // --headless.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"},
           {"--headless", "--frames", "0"},
           {"--headless", "--frames", "3x"},
           {"--headless", "--frames", "+3"},
           {"--headless", "--frames", "-3"},
           {"--headless", "--frames", "99999999999999999999"},  // more than a long holds
           {"--headless", "--frames"},
           {"--headless", "--keys", "\\n"},
           {"--keys", "q"},
           {"--machine", "speed=3"},
           {"--headless", "--machine", "data=256"},
           {"--headless", "--machine", "clock=0"},
           {"--headless", "--machine", "3.58mhz-60hz,free=120"},
           {"--headless", "--machine"},
           {"--headless", "--entry-latency", "-1"},
           {"--headless", "--threads", "0"},
           {"--headless", "--threads", "1025"},
           {"--headless", "--threads"},
           {"--headless", "--layout"},
           {"--layout", ""},
           {"--headless", "--print-layout"},
           {"--print-layout", "--headless", "--layout", "x.txt"},
       }) {
    // A new folder for each row, so the check at the end sees only what this row left.
    TempDir dir;
    const auto r = velmora(args, dir.path());
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "");
    // Must come before the newline check, which empty text would pass: find returns npos, and
    // size() - 1 wraps round to the same value.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// Numbers are read one way: leading zeros, however many, change nothing.
TEST(Cli, FramesTakesLeadingZeros) {
  for (const char* frames : {"3", "0003", "000000000000000000000000003"}) {
    const auto r = velmora({"--headless", "--frames", frames, "--trace"});
    EXPECT_EQ(r.status, 0) << frames << r.err;
    // Frame 3 is traced and frame 4 is not, so the limit was read as exactly 3. The space after
    // the number keeps "frame=30" from matching.
    EXPECT_NE(r.out.find("frame=3 "), std::string::npos) << frames;
    EXPECT_EQ(r.out.find("frame=4 "), std::string::npos) << frames;
  }
}

// "-" records to standard output, which then carries nothing else, so that the checker can read it from a pipe.
TEST(Cli, RecordToStandardOutputPipesIntoTheChecker) {
  // sh -c passes the words after the command string as $0 and $1, and the quotes keep a path with
  // spaces in one piece.
  const std::string pipeline = "\"$0\" --headless --keys G --frames 3 --record - --trace | \"$1\" - --stream";
  const auto r = run_program("/bin/sh", {"-c", pipeline, test_paths::velmora_bin(), test_paths::velmora_check_bin()});
  // A pipeline's status is that of its last command, so this is the checker's.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("frame=1 length="), 0u) << r.out;
  EXPECT_NE(r.out.find("\nframe=3 length="), std::string::npos) << r.out;
  // The routes and the trace went to standard error.
  EXPECT_NE(r.err.find("adding "), std::string::npos);
  EXPECT_NE(r.err.find("frame=3 train="), std::string::npos);
}

TEST(Cli, HelpAndVersion) {
  const auto help = velmora({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("--fit "), std::string::npos);
  const auto version = velmora({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("velmora ", 0), 0u);
}

TEST(Cli, OutWritesTheFivePicturesInTheirPalettes) {
  TempDir dir;
  ASSERT_EQ(velmora({"--headless", "--keys", "", "--out", dir.path()}).status, 0);
  const struct {
    const char* name;
    int w, h, depth;
  } files[] = {{"main.png", 768, 512, 8},
               {"bw.png", 192, 128, 1},
               {"bw_x4.png", 768, 512, 1},
               {"colour.png", 192, 128, 8},
               {"colour_x4.png", 768, 512, 8}};
  for (const auto& f : files) {
    const auto png = read_png(dir.path() + "/" + f.name);
    ASSERT_TRUE(png) << f.name;
    EXPECT_EQ(png->width, f.w) << f.name;
    EXPECT_EQ(png->height, f.h) << f.name;
    EXPECT_EQ(png->bit_depth, f.depth) << f.name;
    EXPECT_TRUE(png->paletted);
  }
  // The camera lines are the bottom-left corner and the report ahead of the train the top line; the
  // middle of the left edge is not text.
  const auto main = read_png(dir.path() + "/main.png");
  EXPECT_EQ(main->index(0, 511), 40);
  EXPECT_EQ(main->index(0, 0), 40);
  // Index 40 is what both text corners hold and 41 is the white entry, so both are ruled out here.
  EXPECT_NE(main->index(0, 256), 40);
  EXPECT_NE(main->index(0, 256), 41);
  EXPECT_EQ(main->palette[41], (std::array<unsigned char, 3>{255, 255, 255}));
}

TEST(Cli, UnwritableOutFolderIsReported) {
  TempDir dir;
  // A plain file stands where a folder is needed, so "file/folder" can't be created whatever the
  // user's permissions. The temporary stream closes at the end of this statement, before the
  // program starts.
  std::ofstream(dir.path() + "/file") << "in the way\n";
  const auto r = velmora({"--headless", "--out", dir.path() + "/file/folder"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("can't write to " + dir.path() + "/file/folder: "), std::string::npos) << r.err;
}
}  // namespace
