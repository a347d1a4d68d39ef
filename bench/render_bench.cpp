#include <benchmark/benchmark.h>

#include <cmath>

#include "render/bitmap.h"
#include "render/oplist.h"
#include "render/polyh.h"
#include "render/view.h"
#include "render/wireh.h"

namespace {
// Deterministic pseudo-random numbers in [0, 1).
struct Lcg {
  unsigned state = 12345;
  double next() {
    state = state * 1103515245u + 12345u;
    return (state >> 8) / 16777216.0;
  }
};

// A hexagon of circumradius 1 lying on the ground, facing up.
template <typename List>
List hexagon(int col) {
  List list;
  list.col(col);
  for (int i = 0; i < 6; ++i) list.vertex(Xyz(1, 0, 0).rot_z(i * 1.0471975511965976));
  if constexpr (std::is_same_v<List, PolygonOpList>)
    list.polygon(5, 4, 3, 2, 1, 0);
  else
    for (int i = 0; i < 6; ++i) list.edge(i, (i + 1) % 6);
  return list;
}

// A field of 20 x 15 ground hexagons with 100 boxes standing on it: about 900 polygons, 3000 operations,
// built the way the scene builds its list, by moving small lists into place and joining them. Scaled by k in
// both directions, with k x k times the hexagons and boxes.
template <typename List>
List scene(int k = 1) {
  List out;
  const List hex = hexagon<List>(1);
  for (int q = 0; q < 20 * k; ++q)
    for (int r = 0; r < 15 * k; ++r) out += hex.trans({1.5 * q, 1.7320508075688772 * (r + 0.5 * (q % 2)), 0});
  Lcg rnd;
  for (int i = 0; i < 100 * k * k; ++i) {
    List box;
    box.col(2 + i % 60);
    const double w = 0.3 + 0.3 * rnd.next(), h = 0.2 + 0.8 * rnd.next();
    cuboid(box, -w, w, -w, w, 0, h);
    out += box.rot_z(rnd.next() * 3.0).trans({30 * k * rnd.next(), 26 * k * rnd.next(), 0});
  }
  return out;
}

// Looking over the field from one side, as the free camera does after a few turns; from k times as far for the
// field scaled by k.
View camera(int k = 1) {
  View v;
  v.eye = {15.0 * k, -4.0 * k, 6.0 * k};
  v.forward = Xyz(0, 1, -0.5).unit();
  v.up = Xyz(0, 0.5, 1).unit();
  v.hangle = 0.7853981633974483;
  v.vangle = 0.5880026035475675;
  return v;
}

void BM_BuildList(benchmark::State& state) {
  for (auto _ : state) {
    PolygonOpList list = scene<PolygonOpList>();
    benchmark::DoNotOptimize(list.size());
  }
  state.counters["ops"] = static_cast<double>(scene<PolygonOpList>().size());
}
BENCHMARK(BM_BuildList);

// The same, joined into one list kept from frame to frame: empty() keeps the storage.
void BM_RebuildKeptList(benchmark::State& state) {
  PolygonOpList list;
  for (auto _ : state) {
    list.empty();
    list += scene<PolygonOpList>();
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_RebuildKeptList);

void BM_TransformList(benchmark::State& state) {
  const PolygonOpList list = scene<PolygonOpList>();
  for (auto _ : state) {
    PolygonOpList moved = list.rot_z(0.3).trans({1, 2, 0});
    benchmark::DoNotOptimize(moved.size());
  }
  state.counters["ops"] = static_cast<double>(list.size());
}
BENCHMARK(BM_TransformList);

void render_polygons(benchmark::State& state, const PolygonOpList& list, Bitmap& b, const View& v) {
  for (auto _ : state) {
    b.clear(0);
    list.render(v, b, {1, 1, 5}, 0);
  }
  int n = 0;
  for (const Op& op : list.ops()) n += op.kind() == Op::polygon_kind;
  state.counters["polygons"] = n;
}

void BM_RenderPolygons(benchmark::State& state) {
  Bitmap b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 8);
  render_polygons(state, scene<PolygonOpList>(), b, camera());
}
BENCHMARK(BM_RenderPolygons)->Args({768, 512})->Args({193, 129});

// 14,400 polygons (the field scaled by 4: 4,800 hexagons and 1,600 boxes) seen from 4 times as far, into the main
// picture.
void BM_RenderManyPolygons(benchmark::State& state) {
  Bitmap b(768, 512, 8);
  render_polygons(state, scene<PolygonOpList>(4), b, camera(4));
}
BENCHMARK(BM_RenderManyPolygons)->Unit(benchmark::kMillisecond);

void BM_RenderWire(benchmark::State& state) {
  const WireOpList list = scene<WireOpList>();
  Bitmap b(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 8);
  const View v = camera();
  for (auto _ : state) {
    b.clear(0);
    list.render(v, b);
  }
}
BENCHMARK(BM_RenderWire)->Args({768, 512})->Args({193, 129});
}  // namespace
