/*
 * Drives the ride's frame loop with scripted keys and checks what they do to the train, the
 * points, the cab camera and the report line. A ScriptedLoop receives the whole key string at the
 * start, run() plays it to the end, and the scene, camera or bitmap is examined afterwards. The
 * train starts in (8, 1) travelling B and needs 32 steps for a hex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ride/frame_loop.h"
#include "support/scripted_loop.h"

namespace {


struct TrainAt {
  int p, q;
  HexDir dir;
  int steps;
};

// M moves one step, or two after F, so 16 presses of M reach the middle of the hex or, when fast,
// the next one. A second F or G switches its mode off again: "FFMMM" ends at step 3, and "GG"
// moves only in the frame of the first G.
TEST(TrainKeys, MoveRestartFastAndGo) {
  const struct {
    std::string keys;
    long frame_limit;
    TrainAt want;
  } cases[] = {
      {std::string(16, 'M'), 0, {8, 1, HexDir_B, 16}},
      {std::string(32, 'M'), 0, {9, 1, HexDir_B, 0}},
      {"F" + std::string(16, 'M'), 0, {9, 1, HexDir_B, 0}},
      {"FFMMM", 0, {8, 1, HexDir_B, 3}},
      {std::string(40, 'M') + "J", 0, {8, 1, HexDir_B, 0}},
      // Frames 1 to 4 each move once after their key; the fifth meets the frame limit and quits.
      {"G", 5, {8, 1, HexDir_B, 4}},
      // "M" in go mode moves a second time in the same frame.
      {"GM", 5, {8, 1, HexDir_B, 5}},
      {"GG", 0, {8, 1, HexDir_B, 1}},
  };
  for (const auto& c : cases) {
    ScriptedLoop s(c.keys, c.frame_limit);
    EXPECT_EQ(s.loop->run(), 0);
    const Scene& scene = s.loop->scene();
    EXPECT_EQ(scene.get_p_train(), c.want.p) << c.keys;
    EXPECT_EQ(scene.get_q_train(), c.want.q) << c.keys;
    EXPECT_EQ(scene.get_hexdir_train(), c.want.dir) << c.keys;
    EXPECT_EQ(scene.get_steps_train(), c.want.steps) << c.keys;
  }
}

TEST(TrainKeys, PointsKeyCyclesTheNextPointsAhead) {
  // The layout leaves these points at setting 1. They have two settings, so one press wraps round
  // to 0 and the second returns to 1.
  for (const auto& [keys, setting] : {std::pair{"", 1}, {"P", 0}, {"PP", 1}}) {
    ScriptedLoop s(keys);
    s.loop->run();
    EXPECT_EQ(s.loop->scene().get_hexat(11, 2)->get_config(), setting) << keys;
  }
}

TEST(TrainKeys, CabCameraRidesTheTrain) {
  ScriptedLoop s("I" + std::string(16, 'M'));
  s.loop->run();
  const View& cab = s.loop->cab_camera();
  const double a = s.loop->scene().get_train_direction();
  View want;
  // The expected view is built up in the same order of operations because it is compared exactly
  // with the camera's.
  want.forward = Xyz(1, 0, 0).rot_z(a);
  want.eye = s.loop->scene().get_train_position() + want.forward * 0.51 + Xyz(0, 0, 0.9);
  want.up = Xyz(0, 0, 1);
  // The angle is 5 degrees. It tilts the view after the eye has been placed, so the eye stays at
  // 0.1 + 0.9 = 1.0.
  want.turn_up(0.08726646259972222);
  EXPECT_EQ(cab.eye, want.eye);
  EXPECT_EQ(cab.forward, want.forward);
  EXPECT_EQ(cab.up, want.up);
  EXPECT_NEAR(cab.eye.x, 12 + 0.51 * std::cos(0.5235987755983333), 1e-12);
  EXPECT_NEAR(cab.eye.z, 1.0, 1e-12);
}

// Counts pixels of colour 41 in the eight rows from 504 to 511, across the full width of 768.
int text_pixels_in_top_line(const Bitmap& main) {
  int n = 0;
  for (int y = 504; y < 512; ++y) {
    for (int x = 0; x < 768; ++x) n += main.row(y)[x] == 41;
  }
  return n;
}

TEST(TrainKeys, ReportIsTheTopLine) {
  ScriptedLoop s("");
  s.loop->run();
  EXPECT_GT(text_pixels_in_top_line(s.loop->displayed()[0]), 0);
  // Six hexes on, in the points at (13, 2) turning north, the next points lie seven hexes ahead: no line.
  ScriptedLoop far("F" + std::string(6 * 16, 'M'));
  far.loop->run();
  // The place is checked first, because an empty line proves nothing if the train stopped
  // elsewhere.
  ASSERT_EQ(far.loop->scene().get_p_train(), 13);
  ASSERT_EQ(far.loop->scene().get_q_train(), 2);
  EXPECT_EQ(text_pixels_in_top_line(far.loop->displayed()[0]), 0);
}

}  // namespace
