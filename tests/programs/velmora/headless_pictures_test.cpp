// The tool itself shows the scene: a headless run's main picture matches the golden pictures of the scene
// through the same camera, apart from the text lines at its top and bottom.

#include <gtest/gtest.h>

#include <string>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {

TEST(HeadlessPictures, MainPictureShowsTheSceneFromTheChosenCamera) {
  const struct {
    const char* keys;
    const char* golden;
  } cases[] = {{"", "free.png"}, {"c", "cab.png"}, {"W", "free_wire.png"}};
  for (const auto& c : cases) {
    TempDir dir;
    const RunResult r = run_program(test_paths::velmora_bin(), {"--headless", "--keys", c.keys, "--out", dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto got = read_png(dir.path() + "/main.png");
    const auto want = read_png(test_paths::data_dir() + "/unit/railway/models/golden/" + c.golden);
    ASSERT_TRUE(got && want) << c.keys;
    ASSERT_EQ(got->width, want->width);
    ASSERT_EQ(got->height, want->height);
    // The report ahead takes the top line of 8 pixels, the three camera lines the bottom 24.
    long differ = 0;
    for (int y = 8; y < got->height - 24; ++y)
      for (int x = 0; x < got->width; ++x) differ += got->index(x, y) != want->index(x, y);
    EXPECT_EQ(differ, 0) << "keys \"" << c.keys << "\" against " << c.golden;
  }
}

}  // namespace
