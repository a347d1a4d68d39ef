/*
 * Runs the three programs with arguments that make them fail and have control characters in them,
 * and checks what reaches standard error. A table pairs each command with the start of its
 * message, and one loop runs them all in a temporary folder prepared beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/clips.h"
#include "support/paths.h"
#include "support/run.h"

namespace {
// A name with a newline, a tab or another control character in it keeps every program's message one line: the
// characters are shown escaped.
TEST(OneLine, ANameWithControlCharactersKeepsTheMessageOneLine) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_TRUE(make_clip("testsrc2=s=160x120:r=25", 0.2, d + "/clip.mp4"));
  ASSERT_TRUE(record_ride(d + "/ride.vdp", "G", 2));
  // A plain file where the cases want a folder, so nothing can be created below it, whatever the
  // user's rights.
  std::ofstream(d + "/a\nfile") << "a file, not a folder\n";
  const std::string velmora = test_paths::velmora_bin(), check = test_paths::velmora_check_bin(),
                    encode = test_paths::velmora_encode_bin();
  const struct {
    std::string program;
    std::vector<std::string> args;
    // The doubled backslashes here are the characters to be printed, while args holds the real
    // control bytes.
    std::string err;  // its start
  } cases[] = {
      {velmora, {"--headless", "--record", "a\nfile/ride.vdp"}, "velmora: can't write a\\nfile/ride.vdp: "},
      {velmora, {"--headless", "--out", "a\nfile/pictures"}, "velmora: can't write to a\\nfile/pictures: "},
      {velmora, {"--layout", "no\tsuch\x1b.layout"}, "velmora: no\\tsuch\\x1B.layout:1:1: can't read the file: "},
      {velmora, {"--headless", "--bad\noption"}, "velmora: "},
      {check, {"no\nsuch.vdp"}, "velmora-check: can't read no\\nsuch.vdp: "},
      {check, {"ride.vdp", "--player", "--png", "a\nfile/x.png"}, "velmora-check: can't write a\\nfile/x.png: "},
      {check, {"ride.vdp", "--bad\roption"}, "velmora-check: unknown option \"--bad\\roption\" (try --help)"},
      {encode, {"no\nsuch.mp4", "-o", "x.vdp"}, "velmora-encode: can't read no\\nsuch.mp4: "},
      {encode, {"clip.mp4", "-o", "a\nfile/x.vdp"}, "velmora-encode: can't write a\\nfile/x.vdp: "},
      {encode, {"clip.mp4", "-o", "x.vdp", "--method", "be\nst"}, "velmora-encode: --method: \"be\\nst\" is none of "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    // Run inside d, since the arguments name their files relative to it.
    const RunResult r = run_program(c.program, c.args, d);
    EXPECT_NE(r.status, 0);
    // The one newline is the message's own end; a raw one from the name would make two.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
  }
}
}  // namespace
