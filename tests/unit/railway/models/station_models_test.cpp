/*
 * Reads the operation lists of Platform and Station back through read_list and checks their
 * colours, shape counts and facing. Shapes are picked by index or counted back from the end of the
 * list, so the order in which a model emits its parts is pinned together with its geometry.
 */
#include <gtest/gtest.h>

#include "railway/buildings.h"
#include "support/oplist_read.h"

namespace {

TEST(StationModels, PlatformIsTheTileAndARaisedBlock) {
  const ListRead poly = read_list(Platform().get_polygon());
  EXPECT_EQ(poly.cols, (std::vector<int>{2, 17, 18, 19}));
  // One tile hexagon and six block faces make 7; the check must stop the test, since index 6 is
  // read next.
  ASSERT_EQ(poly.shapes.size(), 7u);
  // The block's top, seen from above, at the platform height and reaching 0.41 across.
  const ListShape& top = poly.shapes[6];
  EXPECT_EQ(top.col, 19);
  EXPECT_TRUE(front_facing(top.points, {0, 0, 10}));
  for (const Xyz& p : top.points) {
    EXPECT_EQ(p.z, 0.6);
    EXPECT_TRUE(p.x == -1.21 || p.x == 0.41);
  }
  const ListRead wire = read_list(Platform().get_wireframe());
  EXPECT_EQ(wire.cols, (std::vector<int>{2, 17}));
  // Six tile edges, then the twelve edges of the block.
  EXPECT_EQ(wire.shapes.size(), 6u + 12u);
}

TEST(StationModels, RoofIsInTheStationsColourWithItsUndersideAndGables) {
  const ListRead poly = read_list(Station(2).get_polygon());
  // The roof comes last in the list, so taking its colours and shapes from the end keeps the
  // checks independent of what is emitted before it.
  const std::vector<int> tail(poly.cols.end() - 3, poly.cols.end());
  EXPECT_EQ(tail, (std::vector<int>{31, 28, 27}));
  ASSERT_GE(poly.shapes.size(), 5u);
  const std::vector<ListShape> roof(poly.shapes.end() - 5, poly.shapes.end());
  const int cols[] = {31, 31, 28, 27, 27};
  const std::size_t sizes[] = {4, 4, 4, 3, 3};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(roof[i].col, cols[i]) << i;
    EXPECT_EQ(roof[i].points.size(), sizes[i]) << i;
  }
  // From above the two slopes show; from inside the shelter only the underside does.
  const Xyz sky(0.2, 0, 10), shelter(-0.1, 0, 1.0);
  EXPECT_TRUE(front_facing(roof[0].points, {5, 0, 10}));
  EXPECT_TRUE(front_facing(roof[1].points, {-5, 0, 10}));
  EXPECT_FALSE(front_facing(roof[2].points, sky));
  EXPECT_TRUE(front_facing(roof[2].points, shelter));
  EXPECT_FALSE(front_facing(roof[0].points, shelter));
  EXPECT_FALSE(front_facing(roof[1].points, shelter));
  EXPECT_TRUE(front_facing(roof[3].points, {0, -10, 1.5}));
  EXPECT_TRUE(front_facing(roof[4].points, {0, 10, 1.5}));
  EXPECT_EQ(roof[0].points[0], Xyz(0, 0.8660254037844386 + 0.01, 1.3 + 0.4));

  const ListRead wire = read_list(Station(0).get_wireframe());
  EXPECT_EQ(wire.cols, (std::vector<int>{2, 17, 20, 29}));
  std::size_t roof_edges = 0;
  for (const ListShape& s : wire.shapes) roof_edges += s.col == 29;
  EXPECT_EQ(roof_edges, 9u);
  // Six tile edges, four groups of twelve edges in the colours before the roof's, and nine roof
  // edges make 63.
  EXPECT_EQ(wire.shapes.size(), 6u + 4 * 12u + 9u);
}

}  // namespace
