#include <gtest/gtest.h>

#include "drawn.h"
#include "render/oplist.h"
#include "render/view.h"

namespace {
WireOpList edge_list(const Xyz& a, const Xyz& b, int col = 7) {
  WireOpList list;
  list.col(col).vertex(a).vertex(b).edge(1, 0);
  return list;
}

// The pixels of row y from x0 to x1 inclusive, in colour col.
std::map<std::pair<int, int>, int> row_run(int y, int x0, int x1, int col = 7) {
  std::map<std::pair<int, int>, int> out;
  for (int x = x0; x <= x1; ++x) out[{x, y}] = col;
  return out;
}

TEST(WireRender, ProjectsThroughTheDefaultCamera) {
  Bitmap b(768, 512, 8);
  EXPECT_EQ(edge_list({-1, 0, 0}, {1, 0, 0}).render(View(), b), 1);
  EXPECT_EQ(drawn(b), row_run(255, 306, 460));
}

TEST(WireRender, ClipsAgainstTheViewVolume) {
  struct Case {
    const char* name;
    Xyz a, b;
    int min_x, max_x;  // of the run drawn in row 255; min_x > max_x when nothing is drawn
  } cases[] = {
      {"both ends behind the camera", {0, 0, 6}, {1, 0, 9}, 1, 0},
      {"beyond the right-hand side", {30, 0, 0}, {40, 0, 0}, 1, 0},
      // From behind the eye into view: cut at the near plane, entering through the right-hand edge.
      {"crossing the near plane", {0, 0, 10}, {1, 0, 0}, 460, 766},
      {"crossing both sides", {-100, 0, 0}, {100, 0, 0}, 0, 767},
  };
  for (const auto& c : cases) {
    Bitmap b(768, 512, 8);
    edge_list(c.a, c.b).render(View(), b);
    const auto got = drawn(b);
    if (c.min_x > c.max_x) {
      EXPECT_TRUE(got.empty()) << c.name;
      continue;
    }
    for (const auto& [xy, col] : got) EXPECT_EQ(xy.second, 255) << c.name;
    for (int x = c.min_x; x <= c.max_x; ++x) EXPECT_TRUE(got.count({x, 255})) << c.name << " x=" << x;
    EXPECT_LE(got.begin()->first.first, c.min_x) << c.name;
  }
}

TEST(WireRender, EdgeInTheBoundaryPlaneIsDrawn) {
  // View-volume x = z exactly along the whole edge (world z chosen from the camera's own x scale):
  // column 767, from y/z = 0 (row 255) to about 0.5 (row 383).
  const Matrix4 v = View().to_view_volume();
  const double x0 = (v * Xyz(5, 0, 0)).x, x1 = (v * Xyz(2, 1, 0)).x;
  ASSERT_EQ((v * Xyz(2, 1, 5 - x1)).z, x1);
  Bitmap b(768, 512, 8);
  edge_list({5, 0, 5 - x0}, {2, 1, 5 - x1}).render(View(), b);
  const auto got = drawn(b);
  ASSERT_EQ(got.size(), 129u);
  EXPECT_TRUE(got.count({767, 255}));
  EXPECT_TRUE(got.count({767, 383}));
}

TEST(WireRender, ColoursApplyInListOrderAndLaterEdgesWin) {
  Bitmap b(768, 512, 8);
  b.clear(1);
  WireOpList list;
  list.vertex({-1, 0.5, 0}).vertex({1, 0.5, 0}).edge(0, 1);  // before any colour: index 0
  list.col(5).vertex({-1, 0, 0}).vertex({1, 0, 0}).edge(0, 1);
  list.col(9).vertex({0, -1, 0}).vertex({0, 1, 0}).edge(0, 1);
  list.render(View(), b);
  EXPECT_EQ(b.row(281)[320], 0);
  EXPECT_EQ(b.row(255)[320], 5);
  EXPECT_EQ(b.row(255)[383], 9);  // the crossing belongs to the later edge
  EXPECT_EQ(b.row(300)[383], 9);
}

TEST(WireRender, ReferencesReachBackThroughTheRing) {
  WireOpList list;
  list.col(3).vertex({-1, 0, 0});
  for (int i = 0; i < 30; ++i) list.vertex({0, 0, 100});  // behind the camera, never named
  list.vertex({1, 0, 0}).edge(0, 31);
  WireOpList scene;
  for (int i = 0; i < 45; ++i) scene.vertex({0, 0, 0});
  scene += list;
  Bitmap b(768, 512, 8);
  scene.render(View(), b);
  EXPECT_EQ(drawn(b), row_run(255, 306, 460, 3));
}

TEST(WireRender, NothingToDrawOrNowhereToDraw) {
  Bitmap b(768, 512, 8);
  WireOpList empty, vertices_only;
  vertices_only.vertex({0, 0, 0}).vertex({1, 0, 0});
  EXPECT_EQ(empty.render(View(), b), 1);
  EXPECT_EQ(vertices_only.render(View(), b), 1);
  EXPECT_TRUE(drawn(b).empty());

  const WireOpList list = edge_list({-1, 0, 0}, {1, 0, 0});
  for (auto [w, h] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    Bitmap none(w, h, 8);
    EXPECT_EQ(list.render(View(), none), 0) << w << "x" << h;
  }
}
// One call into several pictures draws each exactly as a call of its own, clipped edges included.
TEST(WireRender, SeveralPicturesAtOnceAsEachAlone) {
  WireOpList list = edge_list({-1, 0, 0}, {1, 0, 0});
  list += edge_list({-3, -2, 4}, {2, 1, -1}, 9);
  list += edge_list({0, 0, 6}, {0.5, 0.2, -3}, 11);
  Bitmap big(768, 512, 8), small(193, 129, 8), odd(50, 7, 8);
  Bitmap* const all[] = {&big, &small, &odd};
  ASSERT_EQ(list.render(View(), all), 1);
  for (const Bitmap* b : all) {
    Bitmap alone(b->width(), b->height(), 8);
    list.render(View(), alone);
    EXPECT_EQ(drawn(*b), drawn(alone)) << b->width() << "x" << b->height();
  }
}
}  // namespace
