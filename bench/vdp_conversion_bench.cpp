// One frame's image conversion: the monochrome dither and the colour path from a 193 x 129 render to the
// VDP tables of both halves, as a whole and step by step.
#include <benchmark/benchmark.h>

#include <array>
#include <random>

#include "chip/convert.h"
#include "chip/dither.h"
#include "chip/heal.h"
#include "chip/reduce.h"
#include "chip/vdp_chip.h"
#include "chip/vram.h"

namespace {
constexpr int w = picture_width, h = picture_height;

// A render like a frame's: sky above, ground below, and many faces of the model colours, greens among them,
// so that creases and colour clashes are common.
Bitmap sample_render() {
  // One column and one row more than the output picture, 193 x 129 against 192 x 128, because the
  // conversion takes its input at that size.
  Bitmap render(w + 1, h + 1, 8);
  render.clear(0);
  render.rect(0, 0, w + 1, 60, 1);
  // The fixed seed gives each benchmark the same picture, so their times can be compared.
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> index(0, 55), x(0, w), y(0, h), size(2, 24);
  for (int i = 0; i < 150; ++i) {
    const double x0 = x(rng), y0 = y(rng);
    // Four separate size draws shape each triangle: 12, 10, 9 and 20 give the corners (x0, y0),
    // (x0 + 12, y0 + 3) and (x0 + 5, y0 + 20). Corners can lie up to 24 past the right or bottom
    // edge, hence the clipped fill.
    const double xs[3] = {x0, x0 + size(rng), x0 + size(rng) / 2.0};
    const double ys[3] = {y0, y0 + size(rng) / 3.0, y0 + size(rng)};
    render.polygon_clipped(xs, ys, 3, index(rng));
  }
  return render;
}

// The buffers of one conversion, built before the timed loop so that drawing and allocation stay
// out of the figures.
struct Frame {
  Bitmap render = sample_render();
  Bitmap prep{w + 1, h + 1, 8};
  Bitmap bw{w, h, 1};
  Bitmap col{w, h, 8};
  std::array<Byte, picture_names> patnam{};
  std::array<Byte, picture_pattern_bytes> patgen{}, patcol{};
};

void BM_WholeColourConversion(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    // The benchmarks below time these stages apart: reduce fills prep, creases makes col from it,
    // vdp_heal changes col in place, and vdp_make_vram derives the tables.
    vdp_convert(f.render.row(0), f.prep.row(0), f.col.row(0), f.patnam.data(), f.patgen.data(), f.patcol.data());
    benchmark::DoNotOptimize(f.patcol.data());
  }
}
BENCHMARK(BM_WholeColourConversion);

void BM_BothPaths(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    dither(f.render.row(0), f.bw.row(0), w, h);
    vdp_convert(f.render.row(0), f.prep.row(0), f.col.row(0), f.patnam.data(), f.patgen.data(), f.patcol.data());
    benchmark::DoNotOptimize(f.patcol.data());
  }
}
BENCHMARK(BM_BothPaths);

void BM_Dither(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    dither(f.render.row(0), f.bw.row(0), w, h);
    benchmark::DoNotOptimize(f.bw.row(0));
  }
}
BENCHMARK(BM_Dither);

void BM_Reduce(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    reduce(f.render.row(0), f.prep.row(0), w + 1, h + 1);
    benchmark::DoNotOptimize(f.prep.row(0));
  }
}
BENCHMARK(BM_Reduce);

void BM_Creases(benchmark::State& state) {
  Frame f;
  // Untimed, since creases needs a filled prep.
  reduce(f.render.row(0), f.prep.row(0), w + 1, h + 1);
  for (auto _ : state) {
    creases(f.prep.row(0), f.col.row(0), w, h);
    benchmark::DoNotOptimize(f.col.row(0));
  }
}
BENCHMARK(BM_Creases);

void BM_CreasesAndHeal(benchmark::State& state) {
  Frame f;
  reduce(f.render.row(0), f.prep.row(0), w + 1, h + 1);
  for (auto _ : state) {
    // Has to run again before each heal: vdp_heal works in place, and would otherwise get its own
    // healed output from the second iteration on.
    creases(f.prep.row(0), f.col.row(0), w, h);
    vdp_heal(f.col.row(0), w, h);
    benchmark::DoNotOptimize(f.col.row(0));
  }
}
BENCHMARK(BM_CreasesAndHeal);

void BM_MakeVramBothHalves(benchmark::State& state) {
  Frame f;
  // Run once, untimed, to leave a finished col for the table step.
  vdp_convert(f.render.row(0), f.prep.row(0), f.col.row(0), f.patnam.data(), f.patgen.data(), f.patcol.data());
  for (auto _ : state) {
    // The half starting at row half_height goes to the front of the tables, the half starting at
    // row 0 behind it.
    vdp_make_vram(f.col.row(half_height), w, half_height, f.patnam.data(), f.patgen.data(), f.patcol.data());
    vdp_make_vram(f.col.row(0), w, half_height, f.patnam.data() + half_names, f.patgen.data() + half_pattern_bytes,
                  f.patcol.data() + half_pattern_bytes);
    benchmark::DoNotOptimize(f.patcol.data());
  }
}
BENCHMARK(BM_MakeVramBothHalves);
}  // namespace
