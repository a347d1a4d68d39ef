#include "render/wireh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/oplist_read.h"

namespace {

TEST(WireSolids, CuboidHasEightCornersAndTwelveEdges) {
  WireOpList ol;
  cuboid(ol, 1, 2, 3, 4, 5, 6);
  const ListRead got = read_list(ol);
  EXPECT_TRUE(got.cols.empty());
  ASSERT_EQ(got.vertices.size(), 8u);
  EXPECT_EQ(got.vertices.front(), Xyz(2, 4, 6));
  EXPECT_EQ(got.vertices.back(), Xyz(1, 3, 5));
  ASSERT_EQ(got.shapes.size(), 12u);
  // Four edges along each axis, in x, y, z order; each joins corners that differ in that axis only.
  for (std::size_t i = 0; i < 12; ++i) {
    const Xyz d = got.shapes[i].points[1] - got.shapes[i].points[0];
    const Xyz axis = i < 4 ? Xyz(1, 0, 0) : i < 8 ? Xyz(0, 1, 0) : Xyz(0, 0, 1);
    EXPECT_EQ(d, axis) << "edge " << i;
  }
}

TEST(WireSolids, TwentyStepCylinderMakesTwentyOneSteps) {
  WireOpList ol;
  x_ell_cyl(ol, 0.2, 0.3, -0.04, 0.04, 20);
  const ListRead got = read_list(ol);
  EXPECT_EQ(got.vertices.size(), 44u);
  ASSERT_EQ(got.shapes.size(), 63u);
  // First step: the first end's rim, the line along the axis at the new angle, the second end's rim.
  const double t = 6.28318530718 / 20;
  const Xyz a0(-0.04, 0.2, 0), b0(0.04, 0.2, 0);
  const Xyz a1(-0.04, 0.2 * std::cos(t), 0.3 * std::sin(t)), b1(0.04, 0.2 * std::cos(t), 0.3 * std::sin(t));
  EXPECT_EQ(got.shapes[0].points, (std::vector<Xyz>{a0, a1}));
  EXPECT_EQ(got.shapes[1].points, (std::vector<Xyz>{a1, b1}));
  EXPECT_EQ(got.shapes[2].points, (std::vector<Xyz>{b1, b0}));
  // The 21st step lands one step past the full turn, on the first step's position.
  EXPECT_NEAR(got.vertices[42].y, a1.y, 1e-12);
  EXPECT_NEAR(got.vertices[42].z, a1.z, 1e-12);
}

TEST(WireSolids, CylindersRunAlongTheirAxes) {
  struct Case {
    void (*cyl)(WireOpList&, double, double, double, double, int);
    Xyz first, second;  // the two points at angle 0
  } cases[] = {
      {x_ell_cyl, {1, 2, 0}, {5, 2, 0}},
      {y_ell_cyl, {0, 1, 3}, {0, 5, 3}},
      {z_ell_cyl, {2, 0, 1}, {2, 0, 5}},
  };
  for (const Case& c : cases) {
    WireOpList ol;
    c.cyl(ol, 2, 3, 1, 5, 4);
    const ListRead got = read_list(ol);
    ASSERT_GE(got.vertices.size(), 2u);
    EXPECT_EQ(got.vertices[0], c.first);
    EXPECT_EQ(got.vertices[1], c.second);
  }
}

TEST(WireSolids, CylinderWithoutStepsAppendsNothing) {
  for (int n : {0, -3}) {
    WireOpList ol;
    z_ell_cyl(ol, 1, 1, 0, 1, n);
    EXPECT_TRUE(ol.is_empty()) << n;
  }
}

}  // namespace
