/*
 * Checks how operation lists store shapes, by building small lists of colours, vertices and shapes
 * and reading them back. A shape names its vertices by counting back from the newest one before
 * it, and that lets lists be appended, copied and transformed without rewriting references. Some
 * tests look at the raw operations, while others use shapes() to turn references into points. The
 * last test covers the runs that += records for appended lists.
 */
#include "render/oplist.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/oplist_read.h"

namespace {
// The absolute vertices each shape names.
std::vector<std::vector<Xyz>> shapes(const OpList& list) {
  std::vector<std::vector<Xyz>> out;
  for (const ListShape& shape : read_list(list).shapes) out.push_back(shape.points);
  return out;
}

const Xyz p(1, 2, 3), q(4, 5, 6), r(7, 8, 9);

TEST(OpList, RelativeReferencesSurviveConcatenation) {
  WireOpList piece;
  // Reference 0 is the newest vertex, r, and 2 is the oldest, p, so the edge reads back as r to p.
  piece.vertex(p).vertex(q).vertex(r).edge(0, 2);
  EXPECT_EQ(shapes(piece), (std::vector<std::vector<Xyz>>{{r, p}}));

  WireOpList scene;
  for (int i = 0; i < 10; ++i) scene.vertex({double(i), 0, 0});
  scene.edge(0, 9);
  // The ten vertices already in scene do not disturb the piece: its references count back from its
  // own edge and still reach r and p.
  scene += piece;
  EXPECT_EQ(shapes(scene).back(), (std::vector<Xyz>{r, p}));

  PolygonOpList tri;
  tri.vertex(p).vertex(q).vertex(r).polygon(2, 1, 0);
  PolygonOpList polys;
  // Counting back from the newest gives the corners in reverse of the order they were added.
  const int quad[] = {0, 1, 2, 3};
  polys.vertex({0, 0, 0}).vertex({1, 0, 0}).vertex({1, 1, 0}).vertex({0, 1, 0}).polygon(4, quad);
  polys += tri;
  EXPECT_EQ(shapes(polys), (std::vector<std::vector<Xyz>>{
                               {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, {p, q, r}}));
}

TEST(OpList, PolygonFormsKeepArgumentOrder) {
  PolygonOpList list;
  // No vertices are needed, because the numbers are only stored and read back, never resolved to
  // points. The forms with separate arguments go up to eight references; nine go in as a count and
  // an array.
  list.polygon(0, 1, 2).polygon(0, 1, 2, 3).polygon(0, 1, 2, 3, 4).polygon(0, 1, 2, 3, 4, 5);
  list.polygon(0, 1, 2, 3, 4, 5, 6).polygon(7, 6, 5, 4, 3, 2, 1, 0);
  const int nine[] = {8, 0, 7, 1, 6, 2, 5, 3, 4};
  list.polygon(9, nine);
  std::vector<std::vector<int>> got;
  for (const Op& op : list.ops()) {
    EXPECT_EQ(op.opcode(), 2);
    got.emplace_back(list.refs(op).begin(), list.refs(op).end());
  }
  EXPECT_EQ(got, (std::vector<std::vector<int>>{{0, 1, 2},
                                                {0, 1, 2, 3},
                                                {0, 1, 2, 3, 4},
                                                {0, 1, 2, 3, 4, 5},
                                                {0, 1, 2, 3, 4, 5, 6},
                                                {7, 6, 5, 4, 3, 2, 1, 0},
                                                {8, 0, 7, 1, 6, 2, 5, 3, 4}}));
}

TEST(OpList, TransformsReturnNewListsAndLeaveTheSourceAlone) {
  WireOpList src;
  src.col(7).vertex({1, 2, 3}).vertex({-1, 0, 0.5}).edge(0, 1);
  const WireOpList moved = src.trans_x(5);
  // Colour, two vertices and an edge: transforming keeps the operations one for one, changes only
  // the coordinates, and leaves the relative references valid.
  ASSERT_EQ(moved.size(), 4u);
  EXPECT_EQ(moved.ops()[0].opcode(), 0);
  EXPECT_EQ(moved.ops()[0].col(), 7);
  EXPECT_EQ(moved.ops()[1].xyz(), Xyz(6, 2, 3));
  EXPECT_EQ(moved.ops()[2].xyz(), Xyz(4, 0, 0.5));
  EXPECT_EQ(moved.ops()[3].from(), 0);
  EXPECT_EQ(moved.ops()[3].to(), 1);
  EXPECT_EQ(src.ops()[1].xyz(), Xyz(1, 2, 3));

  const Xyz v(1, 2, 3);
  const Matrix3 m3(0, -1, 0, 1, 0, 0, 0, 0, 2);
  // The last row makes w = 2, and the result is divided by it: (1, 2, 3) becomes (2, 2, 3) and
  // then (1, 1, 1.5).
  const Matrix4 m4{1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
  PolygonOpList one;
  one.vertex(v).polygon(0, 0, 0);
  struct Case {
    PolygonOpList list;
    Xyz want;
  } cases[] = {
      {one.trans({1, 1, 1}), {2, 3, 4}},   {one.trans_y(1), {1, 3, 3}},        {one.trans_z(1), {1, 2, 4}},
      {one.rot_x(0.3), v.rot_x(0.3)},      {one.rot_y(0.3), v.rot_y(0.3)},     {one.rot_z(0.3), v.rot_z(0.3)},
      {one.scale({2, 3, 4}), {2, 6, 12}},  {one.scale(2), {2, 4, 6}},          {one.scale_x(2), {2, 2, 3}},
      {one.scale_y(2), {1, 4, 3}},         {one.scale_z(2), {1, 2, 6}},        {one.mult_matrix(m3), {-2, 1, 6}},
      {one.mult_matrix(m4), {1, 1, 1.5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.list.ops()[0].xyz(), c.want);
    EXPECT_EQ(c.list.refs(c.list.ops()[1]).size(), 3u);
  }
}

TEST(OpList, CopyAssignmentAndSelfAppend) {
  PolygonOpList a;
  a.col(3).vertex(p).vertex(q).vertex(r).polygon(0, 1, 2);
  const auto before = shapes(a);
  PolygonOpList& same = a;
  // Assigning a list to itself must not clear it before it is read.
  a = same;
  EXPECT_EQ(shapes(a), before);

  PolygonOpList b(a);
  b.vertex(p);
  EXPECT_EQ(a.size(), 5u);
  EXPECT_EQ(b.size(), 6u);

  // Source and destination are the same list, so the append must take just the original five
  // operations even while the storage grows.
  a += same;
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(shapes(a), (std::vector<std::vector<Xyz>>{before[0], before[0]}));

  // This call clears the list; is_empty() is the one that asks.
  a.empty();
  EXPECT_TRUE(a.is_empty());
  EXPECT_TRUE(shapes(a).empty());
}
}  // namespace

namespace {
// Each list appended with += is a run with the box of its vertices, unless a shape in it names a vertex from
// before it; a list with no vertex makes no run, and a moved list has none.
TEST(OpList, AppendedListsAreRunsWithTheBoxOfTheirVertices) {
  PolygonOpList triangle;
  triangle.col(4).vertex({1, 5, -2}).vertex({3, 2, 0}).vertex({2, 4, 7}).polygon(2, 1, 0);
  PolygonOpList reaching_back;
  // Only one vertex precedes the polygon here, so references 1 and 2 reach into whatever the list
  // is appended to.
  reaching_back.vertex({0, 0, 0}).polygon(0, 1, 2);
  PolygonOpList colour_only;
  colour_only.col(9);

  PolygonOpList list;
  // A vertex added directly belongs to no run, so the first run starts at operation 1 and its five
  // operations end before 6.
  list.vertex({9, 9, 9});
  list += triangle;
  list += reaching_back;
  list += colour_only;
  list += triangle;
  ASSERT_EQ(list.runs().size(), 2u);
  const OpRun& first = list.runs()[0];
  EXPECT_EQ(first.first, 1u);
  EXPECT_EQ(first.end, 6u);
  EXPECT_EQ(first.low, Xyz(1, 2, -2));
  EXPECT_EQ(first.high, Xyz(3, 5, 7));
  // The two lists without a run still take up operations 6 to 8, so the second triangle starts at
  // 9.
  EXPECT_EQ(list.runs()[1].first, 9u);
  EXPECT_TRUE(list.trans_x(1).runs().empty());
  list.empty();
  EXPECT_TRUE(list.runs().empty());
}
}  // namespace
