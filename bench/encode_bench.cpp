// velmora-encode's whole pipeline on 640 x 480 input, per source frame: decode, scale into the picture, convert to
// the chip's colours (each method), keep still runs, make the tables and compile with --fit. On one core: the
// decoder runs single-threaded. The clip is made once by the ffmpeg command-line tool: 2 seconds of testsrc2, 30
// frames a second, MPEG-4.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "compiler/encode/encoder.h"
#include "compiler/encode/video_input.h"

namespace {
const std::string& clip() {
  static const std::string path = [] {
    const std::string p =
        (std::filesystem::temp_directory_path() / ("velmora-encode-bench-" + std::to_string(getpid()) + ".mp4"))
            .string();
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=640x480:r=30 -t 2 -c:v mpeg4 "
                                "-q:v 4 -pix_fmt yuv420p " + p;
    if (std::system(command.c_str()) != 0) return std::string();
    std::atexit([] { std::filesystem::remove(clip()); });
    return p;
  }();
  return path;
}

void BM_EncodePipeline640x480(benchmark::State& state) {
  if (clip().empty()) {
    state.SkipWithError("ffmpeg could not make the clip");
    return;
  }
  Encoder::Settings settings;
  settings.method = methods[state.range(0)];
  long frames = 0;
  SourcePicture picture;
  for (auto _ : state) {
    VideoInput input;
    std::string error;
    if (!input.open(clip(), 25, false, 0, error)) {
      state.SkipWithError(error.c_str());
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
  state.SetLabel(method_name(settings.method));
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_EncodePipeline640x480)->DenseRange(0, std::size(methods) - 1)->Unit(benchmark::kMillisecond);
}  // namespace
