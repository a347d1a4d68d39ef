#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "drawn.h"
#include "render/oplist.h"
#include "render/polyh.h"
#include "render/view.h"

namespace {
const Xyz light(1, 1, 5);

// A polygon through the given points, in order, in colour col.
PolygonOpList face(const std::vector<Xyz>& points, int col) {
  PolygonOpList list;
  list.col(col);
  std::vector<int> refs;
  for (const Xyz& p : points) list.vertex(p);
  for (int k = static_cast<int>(points.size()) - 1; k >= 0; --k) refs.push_back(k);
  list.polygon(static_cast<int>(refs.size()), refs.data());
  return list;
}

// A square of side 2 r about (x, y) at height z, counter-clockwise seen from above.
PolygonOpList square(double x, double y, double z, double r, int col) {
  return face({{x - r, y - r, z}, {x + r, y - r, z}, {x + r, y + r, z}, {x - r, y + r, z}}, col);
}

std::map<std::pair<int, int>, int> render(const PolygonOpList& list, const View& view = View(), int w = 768,
                                          int h = 512, double shades = 0, const Xyz& l = light) {
  Bitmap b(w, h, 8);
  EXPECT_EQ(list.render(view, b, l, shades), 1);
  return drawn(b);
}

TEST(PolygonRender, DrawsOnlyCounterClockwiseFaces) {
  // Seen from (0, 0, 5) looking down: corners at pixels (384, 256), (460, 256) and (384, 307).
  const auto got = render(face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 7));
  ASSERT_FALSE(got.empty());
  for (const auto& [xy, col] : got) {
    EXPECT_EQ(col, 7);
    EXPECT_TRUE(xy.first >= 384 && xy.first <= 460 && xy.second >= 256 && xy.second <= 307);
  }
  for (auto corner : {std::pair{384, 256}, {460, 256}, {384, 307}}) EXPECT_TRUE(got.count(corner));

  EXPECT_TRUE(render(face({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 7)).empty());
  EXPECT_TRUE(render(face({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 7)).empty()) << "edge-on";
}

TEST(PolygonRender, ClipsToTheViewVolume) {
  EXPECT_TRUE(render(face({{0, 0, 10}, {0, 1, 10}, {1, 0, 10}}, 7)).empty()) << "behind the camera";
  EXPECT_TRUE(render(square(100, 0, 0, 1, 7)).empty()) << "beside the view";

  // Ground that runs under the camera: cut at the near plane, it fills the bottom of the picture.
  View v;
  v.eye = {0, 0, 1};
  v.forward = {0, 1, 0};
  v.up = {0, 0, 1};
  const auto got = render(square(0, 0, 0, 10, 7), v);
  for (int x = 0; x < 768; ++x) EXPECT_TRUE(got.count({x, 0})) << x;
  for (const auto& [xy, col] : got) EXPECT_LT(xy.second, 256);

  // Much larger than the view on every side: every pixel.
  Bitmap b(768, 512, 8);
  square(0, 0, 0, 1000, 7).render(View(), b, light, 0);
  for (int y = 0; y < 512; ++y) EXPECT_EQ(std::count(b.row(y), b.row(y) + 768, 7), 768) << y;
}

TEST(PolygonRender, NearerPolygonsCoverFartherOnesInEitherOrder) {
  PolygonOpList far_first = square(0, 0, 0, 1, 3);
  far_first += square(0, 0, 1, 0.5, 4);
  PolygonOpList near_first = square(0, 0, 1, 0.5, 4);
  near_first += square(0, 0, 0, 1, 3);
  for (const PolygonOpList* list : {&far_first, &near_first}) {
    const auto got = render(*list);
    EXPECT_EQ(got.at({384, 256}), 4);
    EXPECT_EQ(got.at({384 + 70, 256}), 3);
  }
}

TEST(PolygonRender, InterpenetratingPolygonsAreEachPartlyOnTop) {
  // Planes z = x and z = -x meet along x = 0, the picture's middle column.
  const PolygonOpList rising = face({{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, -1}}, 5);
  const PolygonOpList falling = face({{-1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, 1}}, 6);
  PolygonOpList ab = rising, ba = falling;
  ab += falling;
  ba += rising;
  for (const PolygonOpList* list : {&ab, &ba}) {
    const auto got = render(*list);
    EXPECT_EQ(got.at({420, 256}), 5);
    EXPECT_EQ(got.at({347, 256}), 6);
    EXPECT_EQ(got.at({420, 300}), 5);
    EXPECT_EQ(got.at({347, 200}), 6);
  }
}

TEST(PolygonRender, CoplanarPolygonsKeepListOrder) {
  PolygonOpList list = square(0, 0, 0, 1, 3);
  list += square(0.2, 0, 0, 1, 4);
  list += square(0.4, 0, 0, 1, 5);
  const auto got = render(list);
  EXPECT_EQ(got.at({384, 256}), 5);
  EXPECT_EQ(got.at({384 - 70, 256}), 3);
}

TEST(PolygonRender, ShadesBrightenFacesTowardTheLight) {
  const PolygonOpList up_facing = face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 10);
  const struct {
    double shades;
    Xyz light;
    int col;
  } cases[] = {
      {0, {0, 0, 1}, 10},
      {4, {0, 0, 1}, 14},
      {4, {0, 0, -1}, 10},
      {4, {1, 0, 0}, 10},
      {4, {0, 3, 4}, 13},  // 0.8 x 4, truncated
      {2, {0, -3, 4}, 11},
  };
  for (const auto& c : cases) {
    const auto got = render(up_facing, View(), 768, 512, c.shades, c.light);
    EXPECT_EQ(got.at({390, 260}), c.col) << c.shades << " " << c.light.y;
  }
}

TEST(PolygonRender, DeepPartitionsDrawNearestOnTop) {
  // Every square is wholly on one side of every other: a partition as deep as the list is long.
  constexpr int n = 1000;
  PolygonOpList up, down;
  for (int i = 0; i < n; ++i) {
    up += square(0, 0, i * 0.001, 1, 1 + i % 200);
    down += square(0, 0, (n - 1 - i) * 0.001, 1, 1 + (n - 1 - i) % 200);
  }
  for (const PolygonOpList* list : {&up, &down}) {
    Bitmap b(193, 129, 8);
    list->render(View(), b, light, 0);
    EXPECT_EQ(b.row(64)[96], 1 + (n - 1) % 200);
  }
}

TEST(PolygonRender, SameListIntoAnyBitmapSize) {
  PolygonOpList list = square(0, 0, 0, 3, 3);
  list += face({{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, -1}}, 5);
  list += square(100, 0, 0, 1, 4);
  for (auto [w, h] : {std::pair{193, 129}, {1, 1}, {2, 1}, {768, 512}}) {
    const auto got = render(list, View(), w, h);
    EXPECT_FALSE(got.empty()) << w << "x" << h;
    for (const auto& [xy, col] : got) EXPECT_TRUE(col == 3 || col == 5);
  }
}

// Interpenetrating and overlapping faces give a partition with splits; one call into several pictures must
// draw each exactly as a call of its own, and draw nothing when any picture has no area.
TEST(PolygonRender, SeveralPicturesAtOnceAsEachAlone) {
  PolygonOpList list = square(0, 0, 0, 3, 3);
  list += face({{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, -1}}, 5);
  list += face({{-1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, 1}}, 6);
  list += square(0.5, 0.5, 0.5, 1, 4);
  View view;
  view.eye = {1, -2, 4};
  view.forward = Xyz(-0.2, 0.4, -1);
  Bitmap big(768, 512, 8), small(193, 129, 8), odd(50, 7, 8);
  Bitmap* const all[] = {&big, &small, &odd};
  ASSERT_EQ(list.render(view, all, light, 4), 1);
  for (const Bitmap* b : all) {
    Bitmap alone(b->width(), b->height(), 8);
    list.render(view, alone, light, 4);
    EXPECT_EQ(drawn(*b), drawn(alone)) << b->width() << "x" << b->height();
  }

  Bitmap none(0, 5, 8), fresh(193, 129, 8);
  Bitmap* const with_empty[] = {&fresh, &none};
  EXPECT_EQ(list.render(view, with_empty, light, 0), 0);
  EXPECT_TRUE(drawn(fresh).empty());
}

// Boxes all around the camera, some in view, some beside or behind it, some just across a side of the view,
// each appended as a run that the renderer may pass over; every fifth run is a stack of five boxes (40 vertices,
// more than a polygon can reach). After some runs come loose triangles, in no run, that take the colour the run
// set last and join its newest vertices, or those of the run before. The same boxes moved by nothing carry no
// runs, and every polygon of them is clipped on its own: both must draw the same pixels from any camera.
TEST(PolygonRender, RunsOutOfViewDrawWhatTheirPolygonsWould) {
  std::mt19937 rng(6);
  std::uniform_real_distribution<double> at(-12, 12), size(0.01, 3);
  PolygonOpList boxes;
  for (int i = 0; i < 300; ++i) {
    PolygonOpList box;
    const double x = at(rng), y = at(rng), z = at(rng) / 4, r = size(rng);
    for (int k = 0; k < (i % 5 == 0 ? 5 : 1); ++k)
      cuboid(box, x, x + r, y, y + r, z + k * r, z + (k + 1) * r, 1 + i % 50, 51 + i % 50, 101 + i % 50);
    boxes += box;
    if (i % 3 == 1) boxes.polygon(0, 5, 31);
    if (i % 3 == 2) boxes.polygon(2, 12, 7);
  }
  ASSERT_EQ(boxes.runs().size(), 300u);
  const PolygonOpList no_runs = boxes.trans({0, 0, 0});
  ASSERT_TRUE(no_runs.runs().empty());
  for (int c = 0; c < 40; ++c) {
    View view;
    view.eye = {at(rng) / 2, at(rng) / 2, 1 + at(rng) / 4};
    view.forward = Xyz{at(rng), at(rng), at(rng) / 3};
    view.up = Xyz(0, 0, 1);
    Bitmap with(193, 129, 8), without(193, 129, 8);
    boxes.render(view, with, light, 0);
    no_runs.render(view, without, light, 0);
    ASSERT_EQ(drawn(with), drawn(without)) << "camera " << c;
  }
}

// A list kept from frame to frame goes through every way of drawing again: a moved camera, other polygons, the
// same frame several times over, pictures of other sizes or another count, a ground that covers the view whole or
// polygons that leave the background showing, onto pictures holding anything. Each frame must draw what a copy of
// the list draws that keeps nothing.
TEST(PolygonRender, KeptRendersDrawWhatAFreshRenderDraws) {
  PolygonOpList floating = face({{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, -1}}, 5);
  floating += face({{-1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, 1}}, 6);
  PolygonOpList ground = square(0, 0, -2, 50, 3);
  ground += floating;
  View down, low;
  down.eye = {0.5, 0.3, 6};
  low.eye = {0.5, -8, 2};
  low.forward = {0, 1, -0.1};
  low.up = {0, 0, 1};
  const struct Frame {
    const PolygonOpList* list;
    const View* view;
    int background;
    int pictures;  // the first 1, 2 or 3 of 768 x 512, 193 x 129, 50 x 7
  } frames[] = {
      {&ground, &down, 0, 2},   {&ground, &down, 0, 2},   {&ground, &down, 0, 2},   {&ground, &down, 0, 2},
      {&ground, &down, 9, 2},   {&ground, &down, 0, 2},   {&ground, &down, 0, 3},   {&ground, &down, 0, 3},
      {&ground, &down, 0, 3},   {&ground, &down, 0, 3},   {&ground, &down, 200, 3}, {&floating, &down, 0, 3},
      {&floating, &down, 0, 3}, {&floating, &down, 5, 3}, {&floating, &down, 5, 3}, {&ground, &low, 0, 2},
      {&ground, &low, 0, 2},    {&ground, &low, 7, 2},    {&ground, &low, 7, 2},    {&ground, &down, 0, 2},
  };
  PolygonOpList kept;
  kept.keep_renders();
  int f = 0;
  for (const Frame& frame : frames) {
    kept = *frame.list;
    std::vector<Bitmap> with, without;
    for (auto [w, h] : {std::pair{768, 512}, {193, 129}, {50, 7}})
      if (static_cast<int>(with.size()) < frame.pictures) {
        with.emplace_back(w, h, 8);
        without.emplace_back(w, h, 8);
        with.back().clear(frame.background);
        without.back().clear(frame.background);
      }
    std::vector<Bitmap*> into_with, into_without;
    for (std::size_t k = 0; k < with.size(); ++k) {
      into_with.push_back(&with[k]);
      into_without.push_back(&without[k]);
    }
    ASSERT_EQ(kept.render(*frame.view, into_with, light, 2), 1);
    const PolygonOpList fresh = *frame.list;
    fresh.render(*frame.view, into_without, light, 2);
    for (std::size_t k = 0; k < with.size(); ++k)
      ASSERT_EQ(drawn(with[k]), drawn(without[k])) << "frame " << f << " picture " << k;
    ++f;
  }
}

// A list whose first part stays while its end is dropped and appended again, as a scene keeps its fixed pieces and
// moves its train, starts its walk where the last renders left the unchanged part. The fixed part has runs in
// view and out of it; the ends append runs, and loose vertices and polygons that name the fixed part's newest
// vertices. Each frame must draw what a copy of the list draws that keeps nothing, also when the view changes,
// when the list goes back further than before, and when it is given other contents of the same length.
TEST(PolygonRender, AListWithAnUnchangedStartDrawsWhatAFreshRenderDraws) {
  // The fixed part after the ground: six squares, odd ones out of view, then three loose vertices.
  auto append_squares = [](PolygonOpList& list, int from, int to, double z) {
    for (int k = from; k < to; ++k) list += square(k * 3 - 7, k % 2 ? 2 : -60, z, 1, 4 + k);
  };
  auto append_loose = [](PolygonOpList& list) {
    list.col(11).vertex({-2, -2, 0.5}).vertex({2, -2, 0.5}).vertex({2, 2, 0.5});
  };
  const PolygonOpList other = square(1, 1, -1.5, 8, 12);
  View down, low;
  down.eye = {0.5, 0.3, 6};
  low.eye = {0.5, -8, 2};
  low.forward = {0, 1, -0.1};
  low.up = {0, 0, 1};
  enum class Change { fixed, tail, deeper, other };
  const struct Frame {
    Change change;
    const View* view;
    double tail;  // where the moving square is
  } frames[] = {
      {Change::fixed, &down, 0},    {Change::tail, &down, 0.5},  {Change::tail, &down, 1},
      {Change::tail, &down, 1.5},   {Change::tail, &low, 2},     {Change::tail, &low, 2.5},
      {Change::tail, &low, 3},      {Change::deeper, &low, 3.5}, {Change::tail, &low, 4},
      {Change::tail, &low, 4.5},    {Change::other, &low, 0},    {Change::fixed, &low, 0},
      {Change::tail, &low, -1},     {Change::tail, &low, -1.5},  {Change::tail, &down, -2},
  };
  PolygonOpList kept;
  kept.keep_renders();
  PolygonOpList::Mark half_way{}, fixed_end{};
  int f = 0;
  for (const Frame& frame : frames) {
    switch (frame.change) {
      case Change::fixed:
        kept = square(0, 0, -2, 50, 3);
        append_squares(kept, 0, 3, -1);
        half_way = kept.mark();
        append_squares(kept, 3, 6, -1);
        append_loose(kept);
        fixed_end = kept.mark();
        break;
      case Change::deeper:  // from half way, the rest raised
        kept.back_to(half_way);
        append_squares(kept, 3, 6, -0.5);
        append_loose(kept);
        break;
      case Change::other:
        kept.empty();
        kept += other;
        while (kept.size() < fixed_end.ops) kept.col(13);
        break;
      case Change::tail:
        kept.back_to(fixed_end);
        break;
    }
    if (frame.change != Change::other) {
      kept.polygon(2, 1, 0);  // a loose polygon on the fixed part's loose vertices
      kept += square(frame.tail, -frame.tail, 0, 0.7, 14);
    }
    Bitmap with(193, 129, 8), without(193, 129, 8);
    ASSERT_EQ(kept.render(*frame.view, with, light, 2), 1);
    const PolygonOpList fresh = kept;
    fresh.render(*frame.view, without, light, 2);
    ASSERT_EQ(drawn(with), drawn(without)) << "frame " << f;
    ++f;
  }
}

TEST(PolygonRender, NothingToDrawOrNowhereToDraw) {
  EXPECT_TRUE(render(PolygonOpList()).empty());
  PolygonOpList vertices_only;
  vertices_only.col(3).vertex({0, 0, 0}).vertex({1, 0, 0});
  EXPECT_TRUE(render(vertices_only).empty());

  const PolygonOpList list = square(0, 0, 0, 1, 3);
  for (auto [w, h] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    Bitmap none(w, h, 8);
    EXPECT_EQ(list.render(View(), none, light, 0), 0) << w << "x" << h;
  }
}
}  // namespace
