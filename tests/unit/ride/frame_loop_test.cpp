#include "ride/frame_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "support/scripted_loop.h"

namespace {

TEST(FrameLoop, LimitsOfStepTurnAndSkyward) {
  const struct {
    std::string keys;
    double step, turn, skyward;
  } cases[] = {
      {std::string(10, 'S'), 1.0999999999999999, 0.08726646259972222, 0},
      {std::string(11, 'S'), 1.0999999999999999, 0.08726646259972222, 0},
      {std::string(10, 'S') + std::string(20, 's'), 0.10000000000000003, 0.08726646259972222, 0},
      {"t", 0.1, 0.08726646259972222, 0},
      {std::string(8, 'T'), 0.1, 0.7853981633975001, 0},
      {std::string(9, 'T'), 0.1, 0.7853981633975001, 0},
      {std::string(7, 'I'), 0.1, 0.08726646259972222, 0.5235987755983333},
      {std::string(7, 'i'), 0.1, 0.08726646259972222, -0.5235987755983333},
  };
  for (const auto& c : cases) {
    ScriptedLoop s(c.keys);
    EXPECT_EQ(s.loop->run(), 0);
    EXPECT_EQ(s.loop->controls().step, c.step) << c.keys;
    EXPECT_EQ(s.loop->controls().turn, c.turn) << c.keys;
    EXPECT_NEAR(s.loop->controls().skyward, c.skyward, 1e-15) << c.keys;
  }
}

TEST(FrameLoop, EveryKeyRendersExactlyOneMoreFrame) {
  ScriptedLoop s("ab?~S");
  EXPECT_EQ(s.loop->run(), 0);
  EXPECT_EQ(s.loop->frames(), 6);  // the first frame, one per key, and the one that meets the end of the keys
}

TEST(FrameLoop, QuitKeysEndTheLoopAtOnce) {
  for (const char* keys : {"q", "x", "\x1b", "qS"}) {
    ScriptedLoop s(keys);
    EXPECT_EQ(s.loop->run(), 0);
    EXPECT_EQ(s.loop->frames(), 1) << keys;
    EXPECT_EQ(s.loop->controls().step, 0.1);
  }
}

// A key is a byte: 0xFF is an unlisted key, not the -1 of a closed window.
TEST(FrameLoop, KeysAboveAsciiDoNothing) {
  ScriptedLoop s("\xff\x80\xe9");
  EXPECT_EQ(s.loop->run(), 0);
  EXPECT_EQ(s.loop->frames(), 4);
}

TEST(FrameLoop, TogglesAndReset) {
  ScriptedLoop s("cWGFSSTZ");
  s.loop->run();
  const auto& c = s.loop->controls();
  EXPECT_EQ(c.view_flag, 1);
  EXPECT_EQ(c.style, 1);
  EXPECT_TRUE(c.go);
  EXPECT_TRUE(c.fast);
  EXPECT_EQ(c.step, 0.1);
  EXPECT_EQ(c.turn, 0.08726646259972222);
}

TEST(FrameLoop, CameraKeysMoveAndTurnTheFreeCamera) {
  const Xyz eye(10, 10, 5), forward(0, 0, -1), up(0, 1, 0);
  const double turn = 0.08726646259972222;
  const struct {
    std::string keys;
    Xyz eye, forward, up;
  } cases[] = {
      {"f", {10, 10, 4.9}, forward, up},
      {"b", {10, 10, 5.1}, forward, up},
      {"r", {10.1, 10, 5}, forward, up},
      {"l", {9.9, 10, 5}, forward, up},
      {"u", {10, 10.1, 5}, forward, up},
      {"d", {10, 9.9, 5}, forward, up},
      {"SS", eye, forward, up},
      {"SSf", {10, 10, 4.7}, forward, up},
      {"L", eye, forward.rot_y(turn), up},  // toward -x, the left-hand side
      {"R", eye, forward.rot_y(-turn), up},
      {"U", eye, forward.rot_x(turn), up.rot_x(turn)},
      {"D", eye, forward.rot_x(-turn), up.rot_x(-turn)},
      {"C", eye, forward, up.rot_z(-turn)},
      {"A", eye, forward, up.rot_z(turn)},
      {"cf", {10, 10, 4.9}, forward, up},  // the keys steer the free camera while the cab camera shows
      {"fUrZ", eye, forward, up},
  };
  for (const auto& c : cases) {
    ScriptedLoop s(c.keys);
    s.loop->run();
    const View& v = s.loop->free_camera();
    for (const auto& [got, want] : {std::pair{v.eye, c.eye}, {v.forward, c.forward}, {v.up, c.up}}) {
      EXPECT_NEAR(got.x, want.x, 1e-12) << c.keys;
      EXPECT_NEAR(got.y, want.y, 1e-12) << c.keys;
      EXPECT_NEAR(got.z, want.z, 1e-12) << c.keys;
    }
    EXPECT_EQ(v.hangle, 0.7853981633974483);
    EXPECT_EQ(v.vangle, 0.5880026035475675);
  }
}

TEST(FrameLoop, GoModePollsSoFramesFollowWithoutKeys) {
  ScriptedLoop s("G", 5);
  s.loop->run();
  EXPECT_EQ(s.loop->frames(), 5);
}

// The limit frame's key is never read; a script that ends first leaves the frames up to the limit without keys,
// and without a limit its end quits.
TEST(FrameLoop, FrameLimitStopsBeforeTheLastFramesKey) {
  const struct {
    const char* keys;
    long limit;
    long frames;
    double step;
  } cases[] = {
      {"SSS", 2, 2, 0.2},
      {"S", 4, 4, 0.2},
      {"S", 0, 2, 0.2},
      {"SqS", 5, 2, 0.2},
      {"", 1, 1, 0.1},
  };
  for (const auto& c : cases) {
    ScriptedLoop s(c.keys, c.limit);
    EXPECT_EQ(s.loop->run(), 0);
    EXPECT_EQ(s.loop->frames(), c.frames) << c.keys << " " << c.limit;
    EXPECT_EQ(s.loop->controls().step, c.step) << c.keys << " " << c.limit;
  }
}

// The routes come once, in the order of their recording, before anything the keys print.
TEST(FrameLoop, PrintsTheRoutesAtStartUpThenTheDigitKeysHacks) {
  std::ostringstream console;
  ScriptedLoop s("337", 0, &console);
  ASSERT_EQ(s.loop->scene().get_paths().size(), 82u);
  std::ostringstream routes;
  list_paths(s.loop->scene().get_paths(), routes);
  EXPECT_EQ(console.str(), routes.str());
  s.loop->run();
  EXPECT_EQ(console.str(), routes.str() + "hack[3]=1\nhack[3]=0\nhack[7]=1\n");
  EXPECT_EQ(s.loop->hacks()[3], 0);
  EXPECT_EQ(s.loop->hacks()[7], 1);
}

TEST(FrameLoop, BitmapsHaveTheirSizesAndCameraLinesSitBottomLeft) {
  ScriptedLoop s("");
  s.loop->run();
  const auto pictures = s.loop->displayed();
  const int sizes[5][3] = {{768, 512, 8}, {192, 128, 1}, {768, 512, 1}, {192, 128, 8}, {768, 512, 8}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pictures[i].width(), sizes[i][0]);
    EXPECT_EQ(pictures[i].height(), sizes[i][1]);
    EXPECT_EQ(pictures[i].bpp(), sizes[i][2]);
  }
  // "e=(+10.00,+10.00, +5.00)" and its two companions: 24 cells of text, in rows 0 to 23.
  const Bitmap& main = pictures[0];
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24 * 8; ++x) EXPECT_TRUE(main.row(y)[x] == 41 || main.row(y)[x] == 40) << x << "," << y;
    // The scene shows beside the text.
    EXPECT_NE(main.row(y)[24 * 8], 41);
    EXPECT_NE(main.row(y)[24 * 8], 40);
  }
  EXPECT_NE(main.row(24)[0], 41);
  EXPECT_NE(main.row(24)[0], 40);
}
TEST(FrameLoop, ConvertedPicturesAreWhatTheVdpCanShow) {
  ScriptedLoop s("");
  s.loop->run();
  const auto pictures = s.loop->displayed();
  const Bitmap& bw = pictures[1];
  bool any_white = false;
  for (int y = 0; y < 128; ++y)
    for (int b = 0; b < 24; ++b) any_white |= bw.row(y)[b] != 0;
  EXPECT_TRUE(any_white) << "the dither filled nothing";
  const Bitmap& colour = pictures[3];
  for (int y = 0; y < 128; ++y)
    for (int x0 = 0; x0 < 192; x0 += 8) {
      std::array<bool, 256> seen{};
      int n_colours = 0;
      // A late colour write is marked in the first two pixels of its run, in 15 (error) or 13 (warning).
      const Byte* run = colour.row(y) + x0;
      const bool marked = run[0] == run[1] && (run[0] == 15 || run[0] == 13);
      for (int x = x0 + (marked ? 2 : 0); x < x0 + 8; ++x) {
        const Byte v = colour.row(y)[x];
        EXPECT_LE(v, 15) << x << "," << y;
        n_colours += !seen[v];
        seen[v] = true;
      }
      EXPECT_LE(n_colours, 2) << x0 << "," << y;
    }
}
}  // namespace
