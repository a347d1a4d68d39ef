/*
 * Checks the polygon and wireframe lists of Tile, Peak, Mesa and Lake, then the limits on the
 * outlines they accept. Each list is read back into vertices, colours and shapes, and filled sides
 * are tested with front_facing from a viewpoint they should face. The last test works at both
 * sides of each length limit: one point too many must end the process with a message, while the
 * longest accepted outline must still give a readable list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "railway/terrain.h"
#include "railway/track.h"
#include "support/oplist_read.h"

namespace {

const Xyz above(0, 0, 100);

// The expected corners are written with about seven decimals, so an exact comparison would fail on
// their rounding alone.
void expect_near(const Xyz& got, const Xyz& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-6) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6) << what;
  EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

TEST(TileModel, IsOneGreyHexagonAtTheTileTop) {
  const Tile tile;
  const ListRead poly = read_list(tile.get_polygon());
  EXPECT_EQ(poly.cols, (std::vector<int>{2}));
  ASSERT_EQ(poly.vertices.size(), 6u);
  for (const Xyz& v : poly.vertices) {
    // A radius of 0.95 keeps the drawn hexagon a little inside its cell, whose corners lie at
    // distance 1.
    EXPECT_NEAR(std::hypot(v.x, v.y), 0.95, 1e-12);
    EXPECT_EQ(v.z, 0.1);
  }
  ASSERT_EQ(poly.shapes.size(), 1u);
  EXPECT_EQ(poly.shapes[0].points.size(), 6u);
  EXPECT_TRUE(front_facing(poly.shapes[0].points, above));

  const ListRead wire = read_list(tile.get_wireframe());
  EXPECT_EQ(wire.vertices, poly.vertices);
  ASSERT_EQ(wire.shapes.size(), 6u);
  // The six edges run round the hexagon, each from where the previous one ended.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(wire.shapes[i].points[1], wire.shapes[(i + 1) % 6].points[0]);
}

// The four vertices are the summit, stored first, and three feet. Side i joins foot i, foot i + 1
// and the summit, so side 2 wraps round from foot 2 to foot 0.
TEST(TerrainModels, PeakOverTheTriangleHasThreeSidesInThreeGreens) {
  const Peak peak(0, 0, 3, outline_tri, 44);
  const ListRead poly = read_list(peak.get_polygon());
  ASSERT_EQ(poly.vertices.size(), 4u);
  EXPECT_EQ(poly.vertices[0], Xyz(0, 0, 3));
  ASSERT_EQ(poly.shapes.size(), 3u);
  // The filled sides reach 0.01 below the ground, while the wireframe checked further down has its
  // feet at exactly 0.
  const Xyz foot[] = {{0, 1.7320508, -0.01}, {-1.5, -0.8660254, -0.01}, {1.5, -0.8660254, -0.01}};
  for (std::size_t i = 0; i < 3; ++i) {
    const ListShape& side = poly.shapes[i];
    EXPECT_EQ(side.col, 44 + static_cast<int>(i));
    expect_near(side.points[0], foot[i], "foot corner");
    expect_near(side.points[1], foot[(i + 1) % 3], "next foot corner");
    EXPECT_EQ(side.points[2], Xyz(0, 0, 3));
    // Each side faces outward and upward: seen from far out over its own foot edge.
    const Xyz out = (side.points[0] + side.points[1]) * 50.0 + Xyz(0, 0, 50);
    EXPECT_TRUE(front_facing(side.points, out)) << i;
  }

  const ListRead wire = read_list(peak.get_wireframe());
  EXPECT_EQ(wire.cols, (std::vector<int>{44}));
  // Three edges along the ground and three up to the summit, all in the base colour.
  EXPECT_EQ(wire.shapes.size(), 6u);
  expect_near(wire.vertices[3], {0, 1.7320508, 0}, "wireframe foot at the ground");
}

// The first outline gives the top and the second the foot, six points each, hence 12 vertices.
// Side i takes colour 44 + i % 3, so the six sides run twice through 44 to 46, and the top takes
// 47.
TEST(TerrainModels, MesaSidesCycleThreeGreensUnderItsTop) {
  const Mesa mesa(2, outline_round0p3, outline_round, 44);
  const ListRead poly = read_list(mesa.get_polygon());
  EXPECT_EQ(poly.vertices.size(), 12u);
  EXPECT_EQ(poly.cols, (std::vector<int>{44, 45, 46, 44, 45, 46, 47}));
  ASSERT_EQ(poly.shapes.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) {
    const ListShape& side = poly.shapes[i];
    ASSERT_EQ(side.points.size(), 4u);
    EXPECT_EQ(side.points[0].z, 2);  // top i, foot i, foot k, top k
    EXPECT_EQ(side.points[1].z, 0);
    // Twice the midpoint of the foot edge times 50 puts the viewpoint a hundred times further out
    // than the edge, and the added height lifts it above the ground.
    const Xyz out = (side.points[1] + side.points[2]) * 50.0 + Xyz(0, 0, 20);
    EXPECT_TRUE(front_facing(side.points, out)) << i;
  }
  const ListShape& top = poly.shapes[6];
  ASSERT_EQ(top.points.size(), 6u);
  expect_near(top.points[0], Pqz(0, -0.3, 2).to_xyz(), "top follows its outline");
  EXPECT_TRUE(front_facing(top.points, above));

  const ListRead wire = read_list(mesa.get_wireframe());
  EXPECT_EQ(wire.cols, (std::vector<int>{44}));
  // Each of the six outline points gives a top edge, a foot edge and an upright: 6 * 3 = 18.
  EXPECT_EQ(wire.shapes.size(), 18u);
}

TEST(TerrainModels, SeaIsOneSurfaceAtItsLevel) {
  const Lake sea(outline_sea, 0.01, 42);
  const ListRead poly = read_list(sea.get_polygon());
  EXPECT_EQ(poly.cols, (std::vector<int>{42}));
  ASSERT_EQ(poly.shapes.size(), 1u);
  const std::vector<Xyz>& corners = poly.shapes[0].points;
  ASSERT_EQ(corners.size(), 4u);
  // These corners fit x = 1.5p and y = 0.8660254p + 1.7320508q with p at -10000 or 10000 and q at
  // 0 or 10000. For p = q = 10000 that gives (15000, 25980.762).
  const Xyz want[] = {{-15000, -8660.254, 0.01}, {15000, 8660.254, 0.01}, {15000, 25980.762, 0.01},
                      {-15000, 8660.254, 0.01}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, want[i].x, 1e-3);
    EXPECT_NEAR(corners[i].y, want[i].y, 1e-3);
    EXPECT_EQ(corners[i].z, 0.01);
  }
  EXPECT_TRUE(front_facing(corners, above));

  const ListRead wire = read_list(sea.get_wireframe());
  ASSERT_EQ(wire.shapes.size(), 4u);
  // The wireframe is drawn at ground level, not at the 0.01 of the filled surface.
  for (const ListShape& edge : wire.shapes) EXPECT_EQ(edge.points[0].z, 0);
  EXPECT_EQ(wire.shapes[0].points[0], Xyz(corners[0].x, corners[0].y, 0));
}

// Outlines that the models could not reach within the 32-vertex window are refused when the piece is built.
const Pqz many[40] = {
    {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0},
    {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1},
    {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2},
    {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3},
};
// The outline refers to the static array rather than to a copy, so it stays valid after the
// return; n must not exceed 40.
Outline first(std::size_t n) { return Outline{std::span<const Pqz>(many, n)}; }

// A lake needs one vertex per point, so 32 fit. A peak adds its summit, which leaves 31, and a
// mesa needs two vertices per point, which leaves 16. EXPECT_EXIT runs each constructor in a child
// process, so the exit does not end the test run.
TEST(TerrainModelsDeathTest, OutlinesBeyondTheWindowAreRefused) {
  const Outline o33 = first(33), o32 = first(32), o17 = first(17), o16 = first(16), o2 = first(2);
  EXPECT_EXIT(Lake(o33, 0, 42), testing::ExitedWithCode(1), "lake outline of 33 points is too long");
  EXPECT_EXIT(Peak(0, 0, 1, o32, 44), testing::ExitedWithCode(1), "peak outline of 32 points is too long");
  EXPECT_EXIT(Mesa(1, o17, o17, 44), testing::ExitedWithCode(1), "mesa outline of 17 points is too long");
  // Both outlines fit the window here; the refusal comes from their lengths, 6 against 16, since
  // sides join top and foot points of the same index.
  EXPECT_EXIT(Mesa(1, outline_round, o16, 44), testing::ExitedWithCode(1), "mesa top of 6 points is shorter");
  EXPECT_EXIT(Lake(o2, 0, 42), testing::ExitedWithCode(1), "at least 3 points, not 2");

  // The largest that fit still build and name only vertices inside the window.
  EXPECT_EQ(read_list(Lake(o32, 0, 42).get_polygon()).shapes[0].points.size(), 32u);
  EXPECT_EQ(read_list(Peak(0, 0, 1, first(31), 44).get_polygon()).shapes.size(), 31u);
  // Sixteen points give 16 * 3 = 48 edges over exactly 32 vertices.
  EXPECT_EQ(read_list(Mesa(1, o16, o16, 44).get_wireframe()).shapes.size(), 48u);
}

}  // namespace
