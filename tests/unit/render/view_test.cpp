/*
 * Checks the camera: how it maps world points into the view volume, and how steps, turns and
 * rotations change its eye, forward and up. In view-volume coordinates z is the distance ahead of
 * the eye, x runs right and y up. Results that pass through trigonometry are compared within a
 * tolerance, while vectors an operation must leave alone are compared exactly.
 */
#include "render/view.h"

#include <gtest/gtest.h>

namespace {
void expect_near(const Xyz& got, const Xyz& want, double tol = 1e-12) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(View, DefaultCameraLooksDownOntoTheOrigin) {
  const Matrix4 v = View().to_view_volume();
  expect_near(v * Xyz(0, 0, 0), {0, 0, 5});
  // The eye is 5 above the origin, so this point has x = y = z = 5 and lies on a corner edge of
  // the volume.
  expect_near(v * Xyz(5, 5, 0), {5, 5, 5});
  // A last row of 0, 0, 0, 1 means this matrix does no perspective division, so depth survives in
  // z.
  EXPECT_EQ(v.m[3][0], 0);
  EXPECT_EQ(v.m[3][1], 0);
  EXPECT_EQ(v.m[3][2], 0);
  EXPECT_EQ(v.m[3][3], 1);
}

TEST(View, StepsMoveTheEyeAlongTheCameraDirections) {
  View base;
  base.eye = {10, 10, 5};
  struct Case {
    void (View::*step)(double);
    Xyz eye;
  } cases[] = {
      {&View::step_forward, {10, 10, 4.9}}, {&View::step_backward, {10, 10, 5.1}},
      {&View::step_right, {10.1, 10, 5}},   {&View::step_left, {9.9, 10, 5}},
      {&View::step_up, {10, 10.1, 5}},      {&View::step_down, {10, 9.9, 5}},
  };
  for (const auto& c : cases) {
    View v = base;
    (v.*c.step)(0.1);
    expect_near(v.eye, c.eye);
    EXPECT_EQ(v.forward, base.forward);
    EXPECT_EQ(v.up, base.up);
  }
  View v = base;
  v.trans({1, 2, 3});
  EXPECT_EQ(v.eye, Xyz(11, 12, 8));
}

TEST(View, TurnsKeepTheCameraConsistent) {
  View v;
  v.turn_left(0.3);
  v.turn_right(0.3);
  expect_near(v.forward, View().forward);

  // The two turns above cancel to within rounding, so this one starts from the default directions.
  // It has to rotate forward and up together to keep them perpendicular.
  v.turn_up(0.4);
  EXPECT_NEAR(dot(v.forward, v.up), 0, 1e-12);
  expect_near(v.up, Xyz(0, 1, 0).rot_x(0.4));
  expect_near(v.forward, Xyz(0, 0, -1).rot_x(0.4));

  View c;
  c.turn_clockwise(0.5);
  EXPECT_GT(c.up.x, 0);  // up leans toward the right-hand side, +x
  EXPECT_EQ(c.forward, View().forward);
  c.turn_anticlockwise(0.5);
  expect_near(c.up, View().up);

  View z;
  z.rot_z(1.0);
  expect_near(z.up, Xyz(0, 1, 0).rot_z(1.0));
  EXPECT_EQ(z.eye, View().eye);

  View around;
  // Half a turn about the x axis through the origin carries the eye to the other side and turns
  // forward with it, so the camera still looks at the origin.
  around.rot({0, 0, 0}, {1, 0, 0}, 3.141592653589793);
  expect_near(around.eye, {0, 0, -5});
  expect_near(around.forward, {0, 0, 1});
}

TEST(View, MappingIgnoresVectorLengthsAndLeaningUp) {
  View lean;
  lean.eye = {1, 2, 3};
  lean.forward = {0, 3, 0};
  lean.up = {0, 1, 2};
  const Matrix4 v = lean.to_view_volume();
  // The point is 9 - 2 = 7 ahead of the eye. Neither the length 3 of forward nor the part of up
  // that lies along it changes that.
  expect_near(v * Xyz(1, 9, 3), {0, 0, 7});
  // Right of the camera is +x when looking along +y with z up.
  EXPECT_GT((v * Xyz(2, 9, 3)).x, 0);

  View longer = lean;
  longer.forward = {0, 6, 0};
  const Matrix4 w = longer.to_view_volume();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(w.m[i][j], v.m[i][j], 1e-15);
  View a = lean, b = longer;
  // Unlike the mapping, steps scale with the length of forward: 0.5 moves this eye by 1.5 and the
  // other by 3.
  a.step_forward(0.5);
  b.step_forward(0.5);
  expect_near(b.eye - lean.eye, (a.eye - lean.eye) * 2.0);
}
}  // namespace
