/*
 * Checks the polygon solids by building each into an op list, reading it back with read_list and
 * testing the vertices, colours and shapes that come out. Facing is tested by passing front_facing
 * a viewpoint well outside the solid, so a reversed winding fails even when the points are right.
 * The cylinder and cap tests walk one table of axes, which holds the x, y and z variants to the
 * same expectations.
 */
#include "render/polyh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/oplist_read.h"

namespace {

// Needs at least one point: for an empty list the factor is infinite and the result NaN.
Xyz centre(const std::vector<Xyz>& points) {
  Xyz sum;
  for (const Xyz& p : points) sum += p;
  return sum * (1.0 / static_cast<double>(points.size()));
}

TEST(PolygonSolids, PbcdNamesTheNewestVerticesOldestFirst) {
  EXPECT_EQ(pbcd[0], 31);
  EXPECT_EQ(pbcd[31], 0);
  EXPECT_EQ(pbcd[32 - 3], 2);
}

TEST(PolygonSolids, CuboidFacesFaceOutwardInTheirColours) {
  PolygonOpList ol;
  cuboid(ol, -1, 1, -2, 2, -3, 3, 7, 8, 9);
  const ListRead got = read_list(ol);
  EXPECT_EQ(got.vertices.size(), 8u);
  EXPECT_EQ(got.cols, (std::vector<int>{7, 8, 9}));
  ASSERT_EQ(got.shapes.size(), 6u);
  // The expected order is the low side then the high side of x, y and z in turn, with one colour
  // per axis. It is matched by index, so reordering the faces cuboid emits breaks this test.
  const struct {
    Xyz outside;
    int col;
  } faces[] = {{{-10, 0, 0}, 7}, {{10, 0, 0}, 7}, {{0, -10, 0}, 8}, {{0, 10, 0}, 8}, {{0, 0, -10}, 9}, {{0, 0, 10}, 9}};
  for (std::size_t i = 0; i < 6; ++i) {
    const ListShape& face = got.shapes[i];
    EXPECT_EQ(face.points.size(), 4u);
    EXPECT_EQ(face.col, faces[i].col) << "face " << i;
    EXPECT_TRUE(front_facing(face.points, faces[i].outside)) << "face " << i;
    EXPECT_FALSE(front_facing(face.points, faces[i].outside * -1.0)) << "face " << i;
    // The face lies on the side it faces.
    const Xyz c = centre(face.points), o = faces[i].outside;
    EXPECT_GT(dot(c, o), 0) << "face " << i;
  }

  // Without colours the list holds no colour entry at all, yet the same faces in the same order.
  PolygonOpList plain;
  cuboid(plain, -1, 1, -2, 2, -3, 3);
  const ListRead plain_got = read_list(plain);
  EXPECT_TRUE(plain_got.cols.empty());
  ASSERT_EQ(plain_got.shapes.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(plain_got.shapes[i].points, got.shapes[i].points);
}

using Cyl = void (*)(PolygonOpList&, double, double, double, double, int);
using Cap = void (*)(PolygonOpList&, double, double, double, int);

// The axis has to be of unit length, because the tests subtract axis * dot(c, axis) to remove the
// part of c along it.
struct AxisCase {
  const char* name;
  Cyl cyl;
  Cap top, bot;
  Xyz axis;
};
const AxisCase axes[] = {
    {"x", x_ell_cyl, x_ell_top, x_ell_bot, {1, 0, 0}},
    {"y", y_ell_cyl, y_ell_top, y_ell_bot, {0, 1, 0}},
    {"z", z_ell_cyl, z_ell_top, z_ell_bot, {0, 0, 1}},
};

TEST(PolygonSolids, CylinderSidesFaceOutwardUnlessTheEndsAreSwapped) {
  for (const AxisCase& a : axes) {
    PolygonOpList ol;
    a.cyl(ol, 0.2, 0.3, -0.04, 0.04, 20);
    const ListRead got = read_list(ol);
    // 20 steps make 22 pairs of rim points, hence 44 vertices, and 21 quads between neighbouring
    // pairs.
    EXPECT_EQ(got.vertices.size(), 44u) << a.name;
    ASSERT_EQ(got.shapes.size(), 21u) << a.name;
    for (const ListShape& quad : got.shapes) {
      ASSERT_EQ(quad.points.size(), 4u);
      const Xyz c = centre(quad.points);
      // What is left points straight out from the axis through the quad, and times 100 it is a
      // viewpoint far outside the radii of 0.2 and 0.3.
      const Xyz radial = c - a.axis * dot(c, a.axis);
      EXPECT_TRUE(front_facing(quad.points, radial * 100.0)) << a.name;
    }

    PolygonOpList swapped;
    // Exchanging the two end positions reverses the winding, so from outside the sides now show
    // their backs.
    a.cyl(swapped, 0.2, 0.3, 0.04, -0.04, 20);
    for (const ListShape& quad : read_list(swapped).shapes) {
      const Xyz c = centre(quad.points);
      const Xyz radial = c - a.axis * dot(c, a.axis);
      EXPECT_FALSE(front_facing(quad.points, radial * 100.0)) << a.name;
    }
  }
}

TEST(PolygonSolids, CapsAreOnePolygonFacingTheirEnd) {
  for (const AxisCase& a : axes) {
    for (Cap cap : {a.top, a.bot}) {
      // Puts a top cap at +0.5 and a bottom cap at -0.5, each viewed from 10 along its own side of
      // the axis.
      const double sense = cap == a.top ? 1.0 : -1.0;
      PolygonOpList ol;
      cap(ol, 0.2, 0.3, 0.5 * sense, 20);
      const ListRead got = read_list(ol);
      EXPECT_EQ(got.vertices.size(), 21u) << a.name;
      ASSERT_EQ(got.shapes.size(), 1u) << a.name;
      EXPECT_EQ(got.shapes[0].points.size(), 21u) << a.name;
      EXPECT_TRUE(front_facing(got.shapes[0].points, a.axis * (10 * sense))) << a.name;
      EXPECT_FALSE(front_facing(got.shapes[0].points, a.axis * (-10 * sense))) << a.name;
    }
  }
}

// Fewer than three points enclose no area: the vertices still reach the list, but no shape names
// them.
TEST(PolygonSolids, CapsOfOneOrTwoPointsDrawNothing) {
  for (int n : {1, 2}) {
    PolygonOpList ol;
    z_ell_top(ol, 1, 1, 0, n);
    const ListRead got = read_list(ol);
    EXPECT_EQ(got.vertices.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(got.shapes.empty());
  }
  PolygonOpList none;
  z_ell_bot(none, 1, 1, 0, 0);
  EXPECT_TRUE(none.is_empty());
}

TEST(PolygonSolids, BreakerSplitsLongRimsAtThirtyTwoVertices) {
  PolygonOpList ol;
  std::vector<Xyz> rim;
  {
    PolygonBreaker breaker(ol);
    for (int i = 0; i < 40; ++i) {
      rim.emplace_back(i, 0, 0);
      breaker.vertex(rim.back());
    }
    breaker.complete();
  }
  const ListRead got = read_list(ol);
  // The first polygon takes 32 of the 40 rim points. The second starts by sending rim[0] again and
  // adds the other 8, so 32 + 9 = 41.
  EXPECT_EQ(got.vertices.size(), 41u);
  ASSERT_EQ(got.shapes.size(), 2u);
  EXPECT_EQ(got.shapes[0].points, std::vector<Xyz>(rim.begin(), rim.begin() + 32));
  std::vector<Xyz> rest{rim[0]};
  rest.insert(rest.end(), rim.begin() + 32, rim.end());
  EXPECT_EQ(got.shapes[1].points, rest);
}

}  // namespace
