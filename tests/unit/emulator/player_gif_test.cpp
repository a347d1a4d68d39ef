/*
 * Checks the animated GIF that a ScreenGif makes by writing it to a temporary file, reading it
 * back with read_gif and comparing each decoded frame with the screen that went in. A screen holds
 * one colour number per pixel, row by row, and enlarged() works out the expected frame without the
 * encoder's help. The calls have an order: add() for each screen, then finish(), which yields the
 * file's bytes. The last test steps outside that order.
 */
#include "emulator/player_gif.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "emulator/player_screen.h"
#include "support/gif_read.h"
#include "support/run.h"
#include "support/why.h"

namespace {
using Screen = std::vector<Byte>;

Screen random_screen(std::mt19937& random) {
  Screen s(screen_width * screen_height);
  std::uniform_int_distribution<int> colour(0, 15);
  for (Byte& p : s) p = static_cast<Byte>(colour(random));
  return s;
}

Screen enlarged(const Screen& s, int scale) {
  Screen big;
  for (int y = 0; y < screen_height * scale; ++y) {
    // Integer division leads each enlarged pixel back to its source: at scale 3, columns 6 to 8
    // all read column 2.
    for (int x = 0; x < screen_width * scale; ++x) big.push_back(s[(y / scale) * screen_width + x / scale]);
  }
  return big;
}

std::optional<GifMovie> made_and_read_back(const std::vector<Screen>& screens, int scale, const TempDir& dir) {
  ScreenGif gif(scale);
  for (const Screen& s : screens) {
    if (const Result<void> added = gif.add(s); !added.ok()) {
      ADD_FAILURE() << added.message();
      return std::nullopt;
    }
  }
  const Result<std::vector<Byte>> finished = gif.finish();
  if (!finished.ok()) {
    ADD_FAILURE() << finished.message();
    return std::nullopt;
  }
  const std::vector<Byte>& file = *finished;
  const std::string path = dir.path() + "/screens.gif";
  // The stream is a temporary, so it is flushed and closed when this statement ends, before
  // read_gif opens the path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  return read_gif(path);
}

// Each image holds only what changed, so the screens must come back whole when the images are drawn one over
// another: a change in a band, one that touches the last pixel, a still frame and a whole new screen.
TEST(ScreenGif, DecodesToEveryScreenEnlargedAt50FramesASecond) {
  std::mt19937 random(3);
  std::vector<Screen> screens{random_screen(random)};
  Screen band = screens.back();
  for (int y = 100; y < 121; ++y) {
    // Flipping the lowest bit swaps colours in pairs, such as 6 and 7, so every pixel of the band
    // changes and stays within 0 to 15.
    for (int x = 3; x < 251; ++x) band[y * screen_width + x] ^= 1;
  }
  screens.push_back(band);
  screens.push_back(band);
  screens.push_back(Screen(screen_width * screen_height, 15));
  Screen corner = screens.back();
  corner.back() = 4;
  screens.push_back(corner);
  screens.push_back(random_screen(random));

  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    TempDir dir;
    const auto movie = made_and_read_back(screens, scale, dir);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->width, screen_width * scale);
    EXPECT_EQ(movie->height, screen_height * scale);
    EXPECT_TRUE(movie->loops_forever);
    // The still frame counts too: six screens must give six frames, not five with one shown for
    // longer.
    ASSERT_EQ(movie->frames.size(), screens.size());
    for (std::size_t n = 0; n < screens.size(); ++n) {
      EXPECT_TRUE(movie->frames[n] == enlarged(screens[n], scale)) << "frame " << n;
      // GIF delays are in hundredths of a second, so 2 is a fiftieth.
      EXPECT_EQ(movie->delays[n], 2) << "frame " << n;
    }
  }
}

TEST(ScreenGif, PaletteIsTheSixteenVdpColours) {
  TempDir dir;
  const auto movie = made_and_read_back({Screen(screen_width * screen_height, 1)}, 1, dir);
  ASSERT_TRUE(movie);
  const std::vector<std::array<unsigned char, 3>> vdp = {
      {0, 0, 0},       {0, 0, 0},       {71, 183, 59},   {124, 207, 111}, {93, 78, 255},   {128, 114, 255},
      {182, 98, 71},   {93, 200, 237},  {215, 107, 72},  {251, 143, 108}, {195, 205, 65},  {211, 218, 118},
      {62, 159, 47},   {182, 100, 199}, {204, 204, 204}, {255, 255, 255}};
  // The screen uses colour 1 alone, yet all sixteen entries must be there, in order.
  EXPECT_EQ(movie->palette, vdp);
}

TEST(ScreenGif, NeedsAScreenAndEndsOnce) {
  ScreenGif empty(1);
  EXPECT_EQ(why(empty.finish()), "GIF: no screen to show");

  ScreenGif gif(1);
  const Screen black(screen_width * screen_height, 1);
  ASSERT_EQ(why(gif.add(black)), "");
  ASSERT_EQ(why(gif.finish()), "");
  EXPECT_EQ(why(gif.add(black)), "GIF: the animation is finished");
}
}  // namespace
