/*
 * Checks the train's movement over the built-in layout: its start, its step lengths, curves,
 * points, and what happens where the track ends. Tests put the train in place with position_train
 * or leave it at its start, call move_train a number of times and compare cell, direction and step
 * count. Each test builds its own Scene, since moving changes it.
 */
#include <gtest/gtest.h>

#include "scene_helpers.h"

namespace {

struct TrainAt {
  int p, q;
  HexDir dir;
  int steps;
};

void expect_train(const Scene& scene, const TrainAt& want) {
  EXPECT_EQ(scene.get_p_train(), want.p);
  EXPECT_EQ(scene.get_q_train(), want.q);
  EXPECT_EQ(scene.get_hexdir_train(), want.dir);
  EXPECT_EQ(scene.get_steps_train(), want.steps);
}

void move(Scene& scene, int times, bool fast) {
  for (int i = 0; i < times; ++i) scene.move_train(fast);
}

TEST(Train, StartsAtTheEntryEdgeOfItsFirstHex) {
  const auto scene = std::make_unique<Scene>();
  expect_train(*scene, {8, 1, HexDir_B, 0});
  const Xyz pos = scene->get_train_position();
  // The centre of cell (8, 1) is (12, 8.660254). Travelling B, the train enters 0.75 and 0.4330127
  // before it, at (11.25, 8.227241).
  EXPECT_NEAR(pos.x, 11.25, 1e-6);
  EXPECT_NEAR(pos.y, 8.227241, 1e-6);
  EXPECT_EQ(pos.z, 0.1);
  EXPECT_NEAR(scene->get_train_direction(), 0.5235987755983333, 1e-15);
}

TEST(Train, TakesThirtyTwoStepsThroughAHexOrSixteenWhenFast) {
  const auto scene = std::make_unique<Scene>();
  // Step 16 of 32 is the exact middle of the hex, so the position equals the cell's centre.
  move(*scene, 16, false);
  expect_train(*scene, {8, 1, HexDir_B, 16});
  const Xyz centre = scene->get_train_position();
  EXPECT_NEAR(centre.x, 12, 1e-12);
  EXPECT_NEAR(centre.y, 8.660254037844386, 1e-12);
  EXPECT_EQ(centre.z, 0.1);
  move(*scene, 16, false);
  expect_train(*scene, {9, 1, HexDir_B, 0});

  scene->restart_train();
  move(*scene, 16, true);
  expect_train(*scene, {9, 1, HexDir_B, 0});
}

TEST(Train, DropsTheOvershootOfAFastStep) {
  const auto scene = std::make_unique<Scene>();
  // A fast step from 31 would reach 33; the one step beyond 32 is lost and the next hex begins at
  // 0, not at 1.
  scene->position_train(8, 1, HexDir_B, 31);
  scene->move_train(true);
  expect_train(*scene, {9, 1, HexDir_B, 0});
}

TEST(Train, FollowsTheCurvesAndRunsThroughPointsSetAgainstIt) {
  const auto scene = std::make_unique<Scene>();
  scene->position_train(11, 1, HexDir_B, 0);  // the curve at the end of the bypass
  move(*scene, 32, false);
  // The curve changes the direction from B to A, and the next cell is chosen by the new direction.
  expect_train(*scene, {11, 2, HexDir_A, 0});
  // The three-way points are left at setting 2, which derails a train entering in F: it runs on regardless.
  scene->position_train(10, 9, HexDir_F, 0);
  move(*scene, 32, false);
  expect_train(*scene, {9, 9, HexDir_E, 0});
}

TEST(Train, RunsThroughTheBuffersAndRestartsOffTheLayout) {
  const auto scene = std::make_unique<Scene>();
  scene->position_train(27, 7, HexDir_A, 0);
  move(*scene, 32, false);
  expect_train(*scene, {27, 8, HexDir_A, 0});
  move(*scene, 31, false);
  expect_train(*scene, {27, 8, HexDir_A, 31});
  // The 32nd step leaves the last hex for a cell without one, which sends the train back to its
  // start.
  scene->move_train(false);
  expect_train(*scene, {8, 1, HexDir_B, 0});
}

// A train placed on an empty cell is different from one that runs onto it: it neither moves nor
// restarts, and it keeps its step count.
TEST(Train, StandsStillWhereNoHexIsPlaced) {
  const auto scene = std::make_unique<Scene>();
  scene->position_train(0, 0, HexDir_A, 5);
  scene->move_train(true);
  expect_train(*scene, {0, 0, HexDir_A, 5});
}

}  // namespace
