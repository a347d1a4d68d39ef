#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/clips.h"
#include "support/paths.h"
#include "support/run.h"

namespace {
namespace fs = std::filesystem;

// Every file under dir with a hash of its bytes.
std::map<std::string, std::size_t> files_in(const std::string& dir) {
  std::map<std::string, std::size_t> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(e.path(), dir).string()] = std::hash<std::string>()(bytes.str());
  }
  return files;
}

// An output that would replace an input or another output is refused in all three programs however the two are
// spelled (relative, ./, absolute, a file not there yet), including the pictures a numbered pattern reads, an
// input given as file:NAME or as an open descriptor, and the layout a ride reads: one line, status 2, before
// anything is read or written. A picture can't go to standard output either.
TEST(OutputClash, AnOutputThatWouldReplaceAnInputOrAnotherOutputIsRefused) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_TRUE(record_ride(d + "/ride.vdp", "G", 3));
  ASSERT_TRUE(fs::copy_file(d + "/ride.vdp", d + "/exact.vdp"));
  ASSERT_TRUE(make_clip("testsrc2=s=160x120:r=25", 0.2, d + "/clip.mp4"));
  fs::create_directory(d + "/seq");
  ASSERT_TRUE(make_clip("testsrc2=s=160x120:r=25", 0.12, d + "/seq/%05d.png"));
  const RunResult layout = run_program(test_paths::velmora_bin(), {"--print-layout"});
  ASSERT_EQ(layout.status, 0);
  std::ofstream(d + "/my.layout") << layout.out;
  const std::string velmora = test_paths::velmora_bin(), check = test_paths::velmora_check_bin(),
                    encode = test_paths::velmora_encode_bin();
  // Through the shell, for an input on descriptor 3.
  const auto on_fd3 = [](const std::string& program, const std::string& file, const std::string& args) {
    return std::vector<std::string>{"-c", "exec \"$0\" /dev/fd/3 " + args + " 3<" + file, program};
  };
  const struct {
    std::string program;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {check, {"ride.vdp", "--player", "--png", "a.png", "--gif", "./a.png"},
       "velmora-check: --png and --gif name the same file, ./a.png"},
      {check, {"ride.vdp", "--player", "--gif", "a.gif", "--sheet", d + "/a.gif"},
       "velmora-check: --gif and --sheet name the same file, " + d + "/a.gif"},
      {check, {"ride.vdp", "--player", "--exact", "exact.vdp", "--png", "./exact.vdp"},
       "velmora-check: --png names --exact, ./exact.vdp, which it would replace"},
      {"/bin/sh", on_fd3(check, "ride.vdp", "--player --gif ride.vdp"),
       "velmora-check: --gif names the frame file, ride.vdp, which it would replace"},
      {encode, {"clip.mp4", "-o", "x.vdp", "--exact", "./x.vdp"},
       "velmora-encode: --exact and -o name the same file, ./x.vdp"},
      {encode, {"clip.mp4", "-o", "x.vdp", "--exact", d + "/x.vdp"},
       "velmora-encode: --exact and -o name the same file, " + d + "/x.vdp"},
      {encode, {"seq/%05d.png", "-o", "x.vdp", "--png", "seq/00001.png"},
       "velmora-encode: --png names the input, seq/00001.png, which it would replace"},
      {encode, {"seq/%05d.png", "-o", "./seq/00003.png"},
       "velmora-encode: -o names the input, ./seq/00003.png, which it would replace"},
      {encode, {"file:clip.mp4", "-o", "clip.mp4"},
       "velmora-encode: -o names the input, clip.mp4, which it would replace"},
      {"/bin/sh", on_fd3(encode, "clip.mp4", "-o clip.mp4"),
       "velmora-encode: -o names the input, clip.mp4, which it would replace"},
      {encode, {"clip.mp4", "-o", "x.vdp", "--png", "-"},
       "velmora-encode: --png can't write to standard output, which carries the stream and the measures"},
      {velmora, {"--headless", "--frames", "1", "--layout", "my.layout", "--record", "./my.layout"},
       "velmora: --record names the layout file, ./my.layout, which it would replace"},
      {velmora, {"--headless", "--frames", "1", "--out", "pics", "--record", "pics/main.png"},
       "velmora: --record and --out name the same file, pics/main.png"},
      {velmora,
       {"--headless", "--frames", "2", "--out", "pics", "--every", "1", "--record", d + "/pics/bw_x4-00002.png"},
       "velmora: --record and --out name the same file, " + d + "/pics/bw_x4-00002.png"},
  };
  const auto before = files_in(d);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult r = run_program(c.program, c.args, d);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err + "\n");
    EXPECT_EQ(files_in(d), before);
  }
}
}  // namespace
