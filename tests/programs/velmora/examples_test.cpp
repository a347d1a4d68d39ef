// The example layouts: their start-up lines and first picture as goldens, and a ride on each played through
// the player on the target.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {

// Each name stands for three files: the layout's .txt, and the goldens ending in .startup and
// _main.png. A new example needs all of them.
const char* const examples[] = {"oval", "figure8"};

std::string layout_file(const std::string& name) { return test_paths::data_dir() + "/../layouts/" + name + ".txt"; }

std::string golden(const std::string& file) { return test_paths::data_dir() + "/programs/velmora/golden/" + file; }

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, so a
// missing golden shows up as a mismatch in the caller.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Examples, StartUpLinesAndFirstPicture) {
  for (const std::string name : examples) {
    TempDir dir;
    // The run happens inside the temporary folder, so "--out ." puts main.png there.
    const RunResult r =
        run_program(test_paths::velmora_bin(), {"--headless", "--layout", layout_file(name), "--out", "."}, dir.path());
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, file_text(golden(name + ".startup"))) << name;
    const auto got = read_png(dir.path() + "/main.png");
    const auto want = read_png(golden(name + "_main.png"));
    ASSERT_TRUE(got && want) << name;
    // Compares the pixels' palette indices, not the palettes.
    EXPECT_EQ(got->indices, want->indices) << name;
  }
}

// The first frame plays with the display off; at the end the target's screen shows the tool's last picture.
TEST(Examples, RidePlaysThroughThePlayerToTheToolsLastPicture) {
  for (const std::string name : examples) {
    TempDir dir;
    const RunResult ride = run_program(test_paths::velmora_bin(),
                                       {"--headless", "--layout", layout_file(name), "--keys", "G", "--frames", "300",
                                        "--record", "ride.vdp", "--out", "."},
                                       dir.path());
    ASSERT_EQ(ride.status, 0) << name << ": " << ride.err;

    const RunResult r =
        run_program(test_paths::velmora_check_bin(), {"ride.vdp", "--player", "--png", "final.png"}, dir.path());
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    std::istringstream lines(r.out);
    std::string line;
    // The loop below stops at the first line that is not a frame's and leaves it in line for the
    // checks that follow. The "=" in the prefix matters: the closing "frames=300" line does not
    // start with "frame=", so it is not counted.
    int frames = 0;
    while (std::getline(lines, line) && line.starts_with("frame=")) ++frames;
    EXPECT_EQ(frames, 300) << name;
    while (line.starts_with("display=")) std::getline(lines, line);
    // By now the display= lines have been skipped and line holds the closing summary.
    EXPECT_TRUE(line.starts_with("frames=300 ")) << name << ": " << line;
    EXPECT_TRUE(line.ends_with(" picture=same")) << name << ": " << line;

    const auto played = read_png(dir.path() + "/final.png");
    const auto tool = read_png(dir.path() + "/colour.png");
    ASSERT_TRUE(played && tool) << name;
    // Checks the pictures themselves, apart from the checker's own "picture=same": the screen it
    // drew at the end against the colour.png that velmora wrote.
    EXPECT_EQ(played->indices, tool->indices) << name;
  }
}

}  // namespace
