// velmora-encode's whole pipeline on 640 x 480 input, per source frame: decode, scale into the picture, convert to
// the chip's colours (each method), keep still runs, make the tables and compile with --fit. On one core: the
// decoder runs single-threaded. The clips are made once by the ffmpeg command-line tool, 2 seconds at 30 frames a
// second, MPEG-4: testsrc2 (mostly still: stability spares most runs) and mandelbrot (it changes everywhere).
// A program of its own: FFmpeg's libraries bring code that valgrind cannot run, and velmora_bench stays measurable
// under callgrind.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "encode/encoder.h"
#include "encode/video_input.h"

namespace {
constexpr const char* sources[] = {"testsrc2", "mandelbrot"};

// The clip of sources[k], made on first use and removed at exit; empty when ffmpeg failed.
const std::string& clip(std::size_t k) {
  static std::string paths[std::size(sources)];
  static bool made[std::size(sources)] = {};
  if (!made[k]) {
    made[k] = true;
    const std::string p = (std::filesystem::temp_directory_path() /
                           ("velmora-encode-bench-" + std::to_string(getpid()) + "-" + sources[k] + ".mp4"))
                              .string();
    const std::string command = std::string("ffmpeg -nostdin -v error -y -f lavfi -i ") + sources[k] +
                                "=s=640x480:r=30 -t 2 -c:v mpeg4 -q:v 4 -pix_fmt yuv420p " + p;
    if (std::system(command.c_str()) == 0) {
      paths[k] = p;
      std::atexit([] {
        for (const std::string& made_path : paths) {
          if (!made_path.empty()) std::filesystem::remove(made_path);
        }
      });
    }
  }
  return paths[k];
}

void BM_EncodePipeline640x480(benchmark::State& state) {
  const std::string& path = clip(static_cast<std::size_t>(state.range(1)));
  if (path.empty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  Encoder::Settings settings;
  settings.method = methods[state.range(0)];
  long frames = 0;
  SourcePicture picture;
  for (auto _ : state) {
    VideoInput input;
    if (const Result<void> opened = input.open(path, 25, false, 0); !opened.ok()) {
      state.SkipWithError(opened.message().c_str());
      return;
    }
    Encoder encoder(settings);
    double seconds = 0;
    while (input.next(picture, seconds)) {
      encoder.add(picture);
      benchmark::DoNotOptimize(encoder.frame().data());
      ++frames;
    }
  }
  state.SetLabel(std::string(method_name(settings.method)) + " " + sources[state.range(1)]);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_EncodePipeline640x480)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(methods) - 1, 1),
                   benchmark::CreateDenseRange(0, std::size(sources) - 1, 1)})
    ->ArgNames({"method", "clip"})
    ->Unit(benchmark::kMillisecond);
}  // namespace
