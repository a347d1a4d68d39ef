/*
 * Reads back the drawing lists built for the locomotive and the carriage and checks their colours,
 * size, window facing and wheel shape. read_list turns a list into vertices, colours and shapes,
 * and several tests pick these by position, so reordering a model's parts can fail them even if
 * the picture stays the same.
 */
#include "railway/models/rolling_stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/oplist_read.h"

namespace {

TEST(RollingStockModels, LocomotiveColoursComeInPartOrder) {
  const ListRead poly = read_list(Train().get_polygon());
  EXPECT_EQ(poly.cols, (std::vector<int>{4, 8, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 15, 16, 15, 16, 15, 16}));
  const ListRead wire = read_list(Train().get_wireframe());
  EXPECT_EQ(wire.cols, (std::vector<int>{4, 10, 11, 13, 15, 15, 15, 15}));
}

TEST(RollingStockModels, LocomotiveFitsItsBounds) {
  for (const ListRead& list : {read_list(Train().get_polygon()), read_list(Train().get_wireframe())}) {
    // Starting with the lowest above the highest makes a list without vertices fail the checks
    // after the loop.
    double lo_z = 1, hi_z = 0;
    for (const Xyz& v : list.vertices) {
      EXPECT_GE(v.x, -0.25 - 1e-12);
      EXPECT_LE(v.x, 0.25 + 1e-12);
      EXPECT_GE(v.y, -0.6 - 1e-12);
      EXPECT_LE(v.y, 0.6 + 1e-12);
      lo_z = std::min(lo_z, v.z);
      hi_z = std::max(hi_z, v.z);
    }
    EXPECT_NEAR(lo_z, 0, 1e-12);  // the wheels touch the ground
    EXPECT_NEAR(hi_z, 1.2, 1e-12);  // the chimney's top
  }
}

TEST(RollingStockModels, WindowsShowInFrontOfTheSides) {
  for (const ListRead& list : {read_list(Train().get_polygon()), read_list(Carriage().get_polygon())}) {
    std::size_t panes = 0;
    for (const ListShape& s : list.shapes) {
      if (s.col != 10) continue;
      ++panes;
      const double x = s.points[0].x;
      EXPECT_EQ(std::fabs(x), 0.201);
      // x carries the sign of the pane's side, so the eye stands 20.1 out on that side; mirrored
      // to the other side, it must see the pane's back.
      EXPECT_TRUE(front_facing(s.points, {x * 100, 0, 0.9}));
      EXPECT_FALSE(front_facing(s.points, {-x * 100, 0, 0.9}));
    }
    // A list with 19 colours is taken to be the locomotive's, so a change in its number of colours
    // must be made here too.
    EXPECT_EQ(panes, list.cols.size() == 19 ? 2u : 6u);
  }
}

TEST(RollingStockModels, WheelIsATwentyStepRimWithTwoFaces) {
  PolygonOpList ol;
  Train().wheel(ol);
  const ListRead wheel = read_list(ol);
  // Must stop the test on failure, as shapes up to 22 are indexed below.
  ASSERT_EQ(wheel.shapes.size(), 21u + 2u);
  for (std::size_t i = 0; i < 21; ++i) EXPECT_EQ(wheel.shapes[i].col, 15);
  EXPECT_EQ(wheel.shapes[21].points.size(), 21u);
  EXPECT_TRUE(front_facing(wheel.shapes[21].points, {-10, 0, 0}));
  EXPECT_TRUE(front_facing(wheel.shapes[22].points, {10, 0, 0}));
}

TEST(RollingStockModels, CarriageHasThreeWindowsEachSide) {
  const ListRead wire = read_list(Carriage().get_wireframe());
  std::vector<double> centres;
  for (std::size_t i = 0; i + 3 < wire.shapes.size(); ++i) {
    if (wire.shapes[i].col != 10) continue;
    // Four edges per rectangle; its centre is the mean of its first and third corners.
    centres.push_back((wire.shapes[i].points[0].y + wire.shapes[i + 1].points[1].y) / 2);
    // Together with the loop's own increment this passes all four edges, so each window is counted
    // once.
    i += 3;
  }
  ASSERT_EQ(centres.size(), 6u);
  const double want[] = {0.4, 0.4, 0, 0, -0.4, -0.4};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(centres[i], want[i], 1e-12);
}

}  // namespace
