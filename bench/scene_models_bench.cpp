#include <benchmark/benchmark.h>

#include "chip/palette.h"
#include "railway/scene.h"
#include "render/bitmap.h"
#include "render/view.h"

namespace {
// The built-in layout, built once; its start-up lines go to standard output before the figures.
const Scene& layout() {
  static const Scene scene;
  return scene;
}

// The default free camera of the tool.
View free_camera() {
  View v;
  v.eye = {10, 10, 5};
  v.forward = {0, 0, -1};
  v.up = {0, 1, 0};
  v.hangle = 0.7853981633974483;
  v.vangle = 0.5880026035475675;
  return v;
}

// Assembling the whole scene's list, as every frame does once.
void BM_ScenePolygonList(benchmark::State& state) {
  const Scene& scene = layout();
  for (auto _ : state) benchmark::DoNotOptimize(scene.get_polygon());
}
BENCHMARK(BM_ScenePolygonList);

void BM_SceneWireframeList(benchmark::State& state) {
  const Scene& scene = layout();
  for (auto _ : state) benchmark::DoNotOptimize(scene.get_wireframe());
}
BENCHMARK(BM_SceneWireframeList);

// A frame's rendering step: the list, then the three pictures through the free camera.
void BM_SceneRenderThreePictures(benchmark::State& state) {
  const Scene& scene = layout();
  Bitmap main(768, 512, 8), bw_prep(193, 129, 8), col_prep(193, 129, 8);
  palette8(main);
  const View view = free_camera();
  for (auto _ : state) {
    const PolygonOpList list = scene.get_polygon();
    for (Bitmap* b : {&main, &bw_prep, &col_prep}) {
      b->clear(0);
      list.render(view, *b, {1, 1, 5}, 0);
    }
  }
}
BENCHMARK(BM_SceneRenderThreePictures);
}  // namespace
