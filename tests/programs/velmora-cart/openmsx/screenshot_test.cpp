// openMSX's screenshot of a moment equals velmora-check's screen of the same moment: the first display frame
// finished after the host came for record K, defined the same way on both sides (a breakpoint at the host's
// next_record there, which writes nothing into the machine; --screen-after K here). The screens beside it differ,
// so the moment is pinned to its display frame.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/clips.h"
#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
using Rgb8 = std::array<unsigned char, 3>;

// openMSX's 16 colours of the TMS9918A, which differ from ours: measured from its raw screenshots (openMSX 18,
// C-BIOS machines), each against velmora-check's colour number at the same pixels. 0, transparent, shows black.
constexpr std::array<Rgb8, 16> openmsx_palette = {{
    {0, 5, 0}, {0, 5, 0}, {60, 197, 72}, {115, 217, 124}, {91, 96, 223}, {130, 130, 238}, {189, 105, 80},
    {98, 228, 235}, {221, 112, 89}, {254, 146, 124}, {204, 204, 92}, {221, 216, 134}, {55, 175, 64},
    {185, 112, 181}, {202, 211, 201}, {249, 255, 248},
}};

// The nearest of openMSX's colours; black once, for 0 and 1 alike.
int nearest(const Rgb8& c) {
  int best = 0;
  long best_distance = -1;
  for (int k = 0; k < 16; ++k) {
    long d = 0;
    for (int i = 0; i < 3; ++i) d += (c[i] - openmsx_palette[k][i]) * (c[i] - openmsx_palette[k][i]);
    if (best_distance < 0 || d < best_distance) best = k, best_distance = d;
  }
  return best;
}

constexpr int width = 256, height = 192;

// The pixels of the 256 x 192 screen, centred in shot (openMSX's border around it), whose colour differs from the
// one ours (velmora-check's colour numbers) gives them; -1 when a picture is not the size it should be.
long differing_pixels(const PngPicture& shot, const PngPicture& ours) {
  if (ours.width != width || ours.height != height || !ours.paletted || shot.width < width ||
      shot.height < height) {
    return -1;
  }
  const int left = (shot.width - width) / 2, top = (shot.height - height) / 2;
  long differ = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb8& seen = shot.colours[static_cast<std::size_t>(y + top) * shot.width + x + left];
      differ += nearest(seen) != nearest(openmsx_palette[static_cast<std::size_t>(ours.index(x, y) & 15)]);
    }
  }
  return differ;
}

struct Case {
  const char* name;
  const char* machine;
  const char* keys;  // the ride's velmora --keys, or null for a generated clip through velmora-encode
  long record;       // K
};
const Case cases[] = {
    {"clip_ntsc", "msx1-ntsc", nullptr, 100},
    {"ride_cG_pal", "msx1-pal", "cG", 100},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OpenMsxScreenshot : public testing::TestWithParam<Case> {};

TEST_P(OpenMsxScreenshot, IsTheCheckersScreenOfTheSameDisplayFrame) {
  const Case& c = GetParam();
  TempDir dir;
  const std::string d = dir.path(), image = d + "/image.rom";
  if (c.keys) {
    ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", c.keys, "--frames", "200",
                                                      "--machine", c.machine, "--fit", "--record", d + "/ride.vdp"})
                  .status,
              0);
    const RunResult packed = run_program(test_paths::velmora_cart_bin(), {d + "/ride.vdp", "-o", image});
    ASSERT_EQ(packed.status, 0) << packed.err;
  } else {
    ASSERT_TRUE(make_clip("testsrc2=s=320x240:r=30", 3, d + "/clip.mp4"));
    const RunResult encoded = run_program(test_paths::velmora_encode_bin(),
                                          {d + "/clip.mp4", "-o", image, "--machine", c.machine, "--quiet"});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
  }
  std::vector<PngPicture> ours;  // at K - 1, K and K + 1
  for (long k = c.record - 1; k <= c.record + 1; ++k) {
    const std::string name = d + "/ours-" + std::to_string(k) + ".png";
    const RunResult checked = run_program(test_paths::velmora_check_bin(),
                                          {image, "--player", "--screen", name, "--screen-after", std::to_string(k)});
    ASSERT_EQ(checked.status, 0) << checked.err;
    const std::optional<PngPicture> screen = read_png(name);
    ASSERT_TRUE(screen);
    ours.push_back(*screen);
  }

  const RunResult played = run_program(test_paths::scripts_dir() + "/openmsx-cart",
                                       {image, "--vram-out", d + "/vram.bin", "--screenshot",
                                        std::to_string(c.record), d + "/shot.png"});
  if (played.status == 77) GTEST_SKIP() << played.err;
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.substr(played.out.find("dropped=")), "dropped=0 passes=1\n");
  const std::optional<PngPicture> shot = read_png(d + "/shot.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(differing_pixels(*shot, ours[1]), 0);
  EXPECT_GT(differing_pixels(*shot, ours[0]) + differing_pixels(*shot, ours[2]), 0)
      << "the screens beside the moment are the same: it is not pinned to its display frame";
}

INSTANTIATE_TEST_SUITE_P(Images, OpenMsxScreenshot, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
}  // namespace
