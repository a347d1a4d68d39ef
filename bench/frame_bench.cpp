// The frame pipeline on the built-in scene, from the default camera and from the cab a few hundred frames
// into a ride: the scene list, each of the three renders, conversion with compression, and the whole
// headless frame (everything but the X refresh).
#include <benchmark/benchmark.h>

#include <array>
#include <optional>

#include "bench/frame_scene.h"
#include "chip/convert.h"
#include "chip/dither.h"
#include "chip/vdp_chip.h"
#include "compressor/compress_frame.h"

namespace {
using namespace frame_bench;

Camera camera_arg(const benchmark::State& state, int i) { return static_cast<Camera>(state.range(i)); }
Style style_arg(const benchmark::State& state, int i) { return static_cast<Style>(state.range(i)); }

void BM_SceneList(benchmark::State& state) {
  const Style style = style_arg(state, 0);
  const Scene& scene = shared_loop(camera_arg(state, 1), style).scene();
  std::size_t ops = 0;
  for (auto _ : state) {
    if (style == wireframe) {
      const WireOpList list = scene.get_wireframe();
      ops = list.size();
    } else {
      const PolygonOpList list = scene.get_polygon();
      ops = list.size();
    }
    benchmark::DoNotOptimize(ops);
  }
  state.counters["ops"] = static_cast<double>(ops);
}
BENCHMARK(BM_SceneList)->ArgNames({"wire", "cab"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The three pictures the frame draws: the main one, then the two 193 x 129 ones of the monochrome and colour
// paths (the same size, so the same work).
constexpr std::array<std::array<int, 2>, 3> render_sizes{{{768, 512}, {193, 129}, {193, 129}}};

void BM_Render(benchmark::State& state) {
  const Style style = style_arg(state, 0);
  const Camera camera = camera_arg(state, 1);
  const auto [w, h] = render_sizes[state.range(2)];
  const FrameLoop& loop = shared_loop(camera, style);
  const View& view = camera_view(loop, camera);
  const PolygonOpList polygons = loop.scene().get_polygon();
  const WireOpList wires = loop.scene().get_wireframe();
  Bitmap b(w, h, 8);
  for (auto _ : state) {
    b.clear(0);
    if (style == wireframe)
      wires.render(view, b);
    else
      polygons.render(view, b, {1, 1, 5}, 0);
  }
}
BENCHMARK(BM_Render)
    ->ArgNames({"wire", "cab", "picture"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// All three pictures from one call, as the frame draws them; with kept, from a list kept from frame to frame (as
// the frame loop keeps it) with nothing moving, so that it copies what it drew before.
void three_renders(benchmark::State& state, bool kept) {
  const Style style = style_arg(state, 0);
  const Camera camera = camera_arg(state, 1);
  const FrameLoop& loop = shared_loop(camera, style);
  const View& view = camera_view(loop, camera);
  PolygonOpList polygons = loop.scene().get_polygon();
  if (kept) loop.scene().get_polygon(polygons);
  const WireOpList wires = loop.scene().get_wireframe();
  Bitmap pictures[3] = {Bitmap(768, 512, 8), Bitmap(193, 129, 8), Bitmap(193, 129, 8)};
  Bitmap* const targets[] = {&pictures[0], &pictures[1], &pictures[2]};
  for (auto _ : state) {
    for (Bitmap& b : pictures) b.clear(0);
    if (style == wireframe)
      wires.render(view, targets);
    else
      polygons.render(view, targets, {1, 1, 5}, 0);
  }
}

void BM_ThreeRenders(benchmark::State& state) { three_renders(state, false); }
BENCHMARK(BM_ThreeRenders)->ArgNames({"wire", "cab"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_ThreeRendersKept(benchmark::State& state) { three_renders(state, true); }
BENCHMARK(BM_ThreeRendersKept)->ArgNames({"wire", "cab"})->ArgsProduct({{0}, {0, 1}})->Unit(benchmark::kMicrosecond);

// From the rendered 193 x 129 picture: the monochrome path, the colour path with its tables, and the
// compressed frame, against the tables of the frame before (the cab camera on its ride) or against zeroed
// copies (the default camera's first frame).
void BM_ConvertAndCompress(benchmark::State& state) {
  const Camera camera = camera_arg(state, 0);
  const FrameLoop& loop = shared_loop(camera, polygons);
  const View& view = camera_view(loop, camera);
  Bitmap render(193, 129, 8), prep(193, 129, 8), bw(picture_width, picture_height, 1), col(picture_width, picture_height, 8);
  struct Tables {
    std::array<Byte, picture_names> patnam{};
    std::array<Byte, picture_pattern_bytes> patgen{}, patcol{};
  } now, copies;
  const auto convert = [&] {
    dither(render.row(0), bw.row(0), picture_width, picture_height);
    vdp_convert(render.row(0), prep.row(0), col.row(0), now.patnam.data(), now.patgen.data(), now.patcol.data());
  };
  if (camera == cab_camera) {
    // The loop's tables are of the frame on the screen; its train has since moved on one step.
    const VdpTables t = loop.tables();
    std::copy(t.patnam.begin(), t.patnam.end(), copies.patnam.begin());
    std::copy(t.patgen.begin(), t.patgen.end(), copies.patgen.begin());
    std::copy(t.patcol.begin(), t.patcol.end(), copies.patcol.begin());
  }
  render.clear(0);
  loop.scene().get_polygon().render(view, render, {1, 1, 5}, 0);
  std::optional<VdpCompressor> vc;
  for (auto _ : state) {
    convert();
    Tables target = copies;
    vc.emplace();
    compress_frame(*vc, {now.patnam, now.patgen, now.patcol}, {target.patnam, target.patgen, target.patcol},
                   col.row(0));
    benchmark::DoNotOptimize(vc->get_compressed_data());
  }
  state.counters["bytes"] = vc->get_compressed_data_length();
  state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConvertAndCompress)->ArgNames({"cab"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One whole frame as a headless run makes it; the cab camera's train keeps riding. With pictures (--out), the
// main picture is rendered too; without, as in a run that records a stream, it is not.
void BM_HeadlessFrame(benchmark::State& state) {
  static std::unique_ptr<FrameLoop> loops[2][2][2];
  const Style style = style_arg(state, 0);
  const Camera camera = camera_arg(state, 1);
  const bool pictures = state.range(2) != 0;
  auto& loop = loops[camera][style][pictures];
  if (!loop) {
    loop = make_loop(camera, style);
    loop->set_main_picture(pictures);
  }
  for (auto _ : state) loop->step();
  state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeadlessFrame)
    ->ArgNames({"wire", "cab", "pictures"})
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
