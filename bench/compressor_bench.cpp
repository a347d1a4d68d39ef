// The video compressor: one frame from zeroed VRAM copies, one typical changed frame, and a seeded run of
// scene-like frames with their sizes and cycles against the 80000-cycle frame; each in the default mode (fit:0)
// and with --fit (fit:1), which must cost at most a tenth more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <vector>

#include "chip/convert.h"
#include "chip/machine.h"
#include "chip/vdp_chip.h"
#include "compressor/compress_fit.h"
#include "compressor/compress_frame.h"
#include "render/bitmap.h"

namespace {
constexpr int w = picture_width, h = picture_height;
constexpr int frame_cycles = default_machine.frame_cycles();  // one 50 Hz frame at 4 MHz

struct Tables {
  std::array<Byte, picture_names> patnam{};
  std::array<Byte, picture_pattern_bytes> patgen{}, patcol{};
};

// Sky, ground and a field of faces in the model's colours, seen from a camera panned by pan pixels, with a
// train of three boxes that has run train pixels from the left.
Tables scene_tables(int pan, int train) {
  Bitmap render(w + 1, h + 1, 8);
  render.clear(0);
  render.rect(0, 0, w + 1, 60, 1);
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> index(2, 55), x(-40, w + 40), y(0, h), size(4, 30);
  for (int i = 0; i < 60; ++i) {
    const double x0 = x(rng) + pan, y0 = y(rng);
    const double xs[4] = {x0, x0 + size(rng), x0 + size(rng), x0};
    const double ys[4] = {y0, y0, y0 + size(rng) / 2.0, y0 + size(rng) / 2.0};
    render.polygon_clipped(xs, ys, 4, index(rng));
  }
  for (int car = 0; car < 3; ++car) {
    const double x0 = train + pan + 26 * car - 80;
    const double xs[4] = {x0, x0 + 24, x0 + 24, x0};
    const double ys[4] = {30, 30, 44, 44};
    render.polygon_clipped(xs, ys, 4, car == 0 ? 4 : 44);
  }
  Bitmap col(w, h, 8);
  Tables t;
  vdp_convert(render.row(0), render.row(0), col.row(0), t.patnam.data(), t.patgen.data(), t.patcol.data());
  return t;
}

// Compresses tables against copies (which change) in a compressor made afresh, as the frame loop does, in the
// default mode or with --fit.
void compress(std::optional<VdpCompressor>& vc, const Tables& t, Tables& copies, bool fit) {
  const VdpTables tables{t.patnam, t.patgen, t.patcol};
  const VdpCopies vram{copies.patnam, copies.patgen, copies.patcol};
  if (fit) {
    compress_frame_fit(vc, default_machine, tables, vram, nullptr);
    return;
  }
  vc.emplace();
  compress_frame(*vc, tables, vram, nullptr);
}

void BM_CompressFromZeroedCopies(benchmark::State& state) {
  const Tables tables = scene_tables(0, 100);
  std::optional<VdpCompressor> vc;
  for (auto _ : state) {
    Tables copies;
    compress(vc, tables, copies, state.range(0) != 0);
    benchmark::DoNotOptimize(vc->get_compressed_data());
  }
  state.counters["bytes"] = vc->get_compressed_data_length();
  state.counters["cycles"] = vc->n_cycles();
}
BENCHMARK(BM_CompressFromZeroedCopies)->ArgName("fit")->Arg(0)->Arg(1);

// The train moves on 3 pixels; the rest of the picture stays.
void BM_CompressTypicalFrame(benchmark::State& state) {
  const Tables before = scene_tables(0, 100);
  const Tables after = scene_tables(0, 103);
  std::optional<VdpCompressor> vc;
  for (auto _ : state) {
    Tables copies = before;
    compress(vc, after, copies, state.range(0) != 0);
    benchmark::DoNotOptimize(vc->get_compressed_data());
  }
  state.counters["bytes"] = vc->get_compressed_data_length();
  state.counters["cycles"] = vc->n_cycles();
}
BENCHMARK(BM_CompressTypicalFrame)->ArgName("fit")->Arg(0)->Arg(1);

// 200 frames from zeroed copies: the train runs 1 to 4 pixels a frame, and now and then the camera pans by up
// to 8 pixels, which changes most of the picture. Counters per frame: mean and largest bytes and cycles, and
// how many frames ran over the 80000 cycles of one display frame.
void BM_SceneRun(benchmark::State& state) {
  std::mt19937 rng(2026);
  std::vector<Tables> frames;
  int pan = 0, train = 0;
  for (int f = 0; f < 200; ++f) {
    train += 1 + static_cast<int>(rng() % 4);
    if (rng() % 10 == 0) pan += static_cast<int>(rng() % 17) - 8;
    frames.push_back(scene_tables(pan, train % 300));
  }
  std::optional<VdpCompressor> vc;
  long bytes = 0, cycles = 0, most_bytes = 0, most_cycles = 0, over = 0;
  for (auto _ : state) {
    Tables copies;
    bytes = cycles = most_bytes = most_cycles = over = 0;
    for (std::size_t f = 1; f < frames.size(); ++f) {
      compress(vc, frames[f], copies, state.range(0) != 0);
      if (f == 1) continue;  // the first frame rebuilds everything from zero
      bytes += vc->get_compressed_data_length();
      cycles += vc->n_cycles();
      most_bytes = std::max<long>(most_bytes, vc->get_compressed_data_length());
      most_cycles = std::max<long>(most_cycles, vc->n_cycles());
      over += vc->n_cycles() > frame_cycles;
    }
  }
  const double n = static_cast<double>(frames.size() - 2);
  state.counters["bytes_mean"] = static_cast<double>(bytes) / n;
  state.counters["bytes_max"] = static_cast<double>(most_bytes);
  state.counters["cycles_mean"] = static_cast<double>(cycles) / n;
  state.counters["cycles_max"] = static_cast<double>(most_cycles);
  state.counters["frames_over_80000"] = static_cast<double>(over);
}
BENCHMARK(BM_SceneRun)->ArgName("fit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
