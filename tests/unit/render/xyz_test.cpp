/*
 * Checks the vector and matrix arithmetic the renderer rests on, using inputs whose results can be
 * worked out by hand. Rotations and inverses are compared within a tolerance. Sums, products and
 * the viewport mapping are compared exactly, so a change in how they round can fail here.
 */
#include "render/xyz.h"

#include <gtest/gtest.h>

#include <numbers>

#include "render/matrix.h"

namespace {
constexpr double pi = std::numbers::pi;

void expect_near(const Xyz& got, const Xyz& want, double tol = 1e-12) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Xyz, AxisRotationsFollowTheRightHandRule) {
  expect_near(Xyz(1, 0, 0).rot_z(pi / 2), {0, 1, 0});
  expect_near(Xyz(0, 1, 0).rot_x(pi / 2), {0, 0, 1});
  expect_near(Xyz(0, 0, 1).rot_y(pi / 2), {1, 0, 0});
}

TEST(Xyz, RotationAboutAnArbitraryAxis) {
  expect_near(Xyz(1, 0, 0).rot({0, 0, 1}, pi / 2), Xyz(1, 0, 0).rot_z(pi / 2));
  // Reversing the axis reverses the turn, so y goes to +x instead of -x.
  expect_near(Xyz(0, 1, 0).rot({0, 0, -1}, pi / 2), {1, 0, 0});
  // A third of a turn about the diagonal cycles the axes, whatever the axis length.
  expect_near(Xyz(1, 0, 0).rot({2, 2, 2}, 2 * pi / 3), {0, 1, 0});
  // A zero axis turns about +x.
  expect_near(Xyz(0, 1, 0).rot({0, 0, 0}, pi / 2), {0, 0, 1});
  // The first argument is a point on the axis. The vector is 1 to the right of the vertical line
  // through (1, 0, 0), so half a turn puts it 1 to the left, at the origin.
  expect_near(Xyz(2, 0, 0).rot({1, 0, 0}, {0, 0, 1}, pi), {0, 0, 0});
}

TEST(Xyz, ArithmeticAndCrossProduct) {
  // Between two vectors * is the cross product, so the order of the operands matters; with a
  // number it scales.
  EXPECT_EQ(Xyz(1, 0, 0) * Xyz(0, 1, 0), Xyz(0, 0, 1));
  EXPECT_EQ(Xyz(1, 2, 3) * Xyz(4, 5, 6), Xyz(-3, 6, -3));
  EXPECT_EQ(Xyz(1, 2, 3) + Xyz(1, 1, 1), Xyz(2, 3, 4));
  EXPECT_EQ(Xyz(1, 2, 3) - Xyz(1, 1, 1), Xyz(0, 1, 2));
  EXPECT_EQ(Xyz(1, 2, 3) * 2.0, Xyz(2, 4, 6));
  Xyz v(1, 2, 3);
  v += Xyz(1, 1, 1);
  v -= Xyz(0, 0, 2);
  v *= 3;
  EXPECT_EQ(v, Xyz(6, 9, 6));
  EXPECT_EQ(Xyz(3, 4, 12).magnitude(), 13.0);
  EXPECT_EQ(Xyz(0, 3, 4).unit(), Xyz(0, 0.6, 0.8));
}

TEST(Matrix3, InverseUndoesNonPerpendicularColumns) {
  const Xyz p(1, 0.2, -0.5), q(0.3, 2, 0.1), r(-0.7, 0.4, 1.5);
  // The inverse must recover the weights 2, 3 and 4 of the columns. As these are not
  // perpendicular, a transpose would not do.
  const Xyz v = p * 2.0 + q * 3.0 + r * 4.0;
  expect_near(Matrix3(p, q, r).inverse() * v, {2, 3, 4});
  const Matrix3 id = Matrix3(p, q, r) * Matrix3(p, q, r).inverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(id.m[i][j], i == j ? 1.0 : 0.0, 1e-12);
}

TEST(Matrix4, ProductsAndPerspectiveDivision) {
  EXPECT_EQ(div_z * Xyz(4, 6, 2), Xyz(2, 3, 1));
  const Matrix4 lifted(Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 10));
  // The nine numbers fill the matrix row by row, so each result is a row sum, such as 7 + 8 + 10 =
  // 25.
  EXPECT_EQ(lifted * Xyz(1, 1, 1), Xyz(6, 15, 25));
  const Matrix4 shift{1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // B acts first in A * B.
  EXPECT_EQ((div_z * shift) * Xyz(1, 2, 2), Xyz(3, 1, 1));
}

// The mapping divides by z itself, then takes -1..1 onto 0..width - 1 and 0..height - 1. For (2,
// 0, 4), x / z is 0.5 and (0.5 + 1) * 767 / 2 = 575.25.
TEST(Matrix4, ViewportMapsTheViewVolumeOntoPixels) {
  const Matrix4 vp = to_viewport(768, 512);
  struct Case {
    Xyz in, out;
  } cases[] = {
      {{1, 1, 1}, {767, 511, 1}},
      {{-1, -1, 1}, {0, 0, 1}},
      {{0, 0, 2}, {383.5, 255.5, 1}},
      {{2, 0, 4}, {575.25, 255.5, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(vp * c.in, c.out) << c.in.x << "," << c.in.y << "," << c.in.z;
}
}  // namespace
