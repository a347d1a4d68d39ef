/*
 * Checks the hex grid's arithmetic: turning a direction, stepping between cells, and converting
 * cells to world coordinates and step numbers to positions along a piece. Directions number 0 to 5
 * clockwise from +y, so direction d heads at 90 - 60d degrees, and the travel test ties turn,
 * travel and to_xyz together through that formula.
 */
#include "railway/grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const HexDir all_dirs[] = {HexDir_A, HexDir_B, HexDir_C, HexDir_D, HexDir_E, HexDir_F};

TEST(Grid, AnglesUseTheTwelveDigitPi) {
  EXPECT_EQ(rad60, 1.0471975511966667);
  EXPECT_EQ(rad(-210), -3.665191429188334);
  EXPECT_EQ(root3, std::sqrt(3.0));
  EXPECT_EQ(root3over2, std::sqrt(3.0) / 2);
}

TEST(Grid, TurnRotatesAnticlockwiseByPositiveSteps) {
  EXPECT_EQ(turn(HexDir_A, 1), HexDir_F);
  EXPECT_EQ(turn(HexDir_A, -1), HexDir_B);
  EXPECT_EQ(turn(HexDir_F, -1), HexDir_A);
  for (HexDir d : all_dirs) {
    EXPECT_EQ(turn(d, 0), d);
    EXPECT_EQ(turn(d, 3), (d + 3) % 6);
    for (int r = -5; r <= 5; ++r) EXPECT_EQ(turn(turn(d, r), -r), d) << d << " " << r;
  }
}

TEST(Grid, TravelStepsToTheNeighbourWhoseCentreLiesInThatDirection) {
  const int expected[6][2] = {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
  for (HexDir d : all_dirs) {
    int p = 0, q = 0;
    travel(d, p, q);
    EXPECT_EQ(p, expected[d][0]);
    EXPECT_EQ(q, expected[d][1]);
    const Xyz offset = Pqz(p, q).to_xyz();
    EXPECT_NEAR(offset.magnitude(), root3, 1e-12);
    // For F, 90 - 300 gives -210 degrees, which remainder brings to the 150 that atan2 returns.
    // rad uses a shorter pi than M_PI, so the two sides agree only approximately.
    EXPECT_NEAR(std::atan2(offset.y, offset.x), std::remainder(rad(90 - 60 * d), 2 * M_PI), 1e-9) << d;
    travel(turn(d, 3), p, q);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(q, 0);
  }
  int p = 4, q = 5;
  // Values outside 0 to 5 are not wrapped round: they leave the cell as it was.
  travel(HexDir(6), p, q);
  travel(HexDir(-1), p, q);
  EXPECT_EQ(p, 4);
  EXPECT_EQ(q, 5);
}

TEST(Grid, GridPointsToWorld) {
  EXPECT_EQ(Pqz(1, 0).to_xyz(), Xyz(1.5, 0.8660254037844386, 0));
  EXPECT_EQ(Pqz(0, 1, 0.5).to_xyz(), Xyz(0, 1.7320508075688772, 0.5));
  EXPECT_EQ(Pqz(-1, 1).to_xyz(), Xyz(-1.5, 0.8660254037844386, 0));
}

TEST(Grid, StepsToThrough) {
  EXPECT_EQ(steps_to_through(0), -1);
  EXPECT_EQ(steps_to_through(16), 0);
  EXPECT_EQ(steps_to_through(31), 0.9375);
  EXPECT_EQ(steps_to_through(32), 1);
}

}  // namespace
