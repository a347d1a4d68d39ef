/*
 * Runs the frame loop without a display and turns its frames into trace lines, statistics, a
 * stream file and pictures. run_headless hands the loop the viewers of scripted_viewers, and its
 * frame callback prints and collects while the loop runs. The stream grows in memory and is
 * written, like the pictures, only after the loop has returned.
 */
#include "compiler/headless.h"

#include <cstdio>
#include <string>
#include <vector>

#include "compiler/frame_loop.h"
#include "render/atomic_file.h"
#include "render/png.h"

namespace {
// A picture that fails is reported and the rest are still tried; the result is false if one
// failed.
bool write_pictures(const FrameLoop& loop, const std::string& dir) {
  static const char* const names[5] = {"main.png", "bw.png", "bw_x4.png", "colour.png", "colour_x4.png"};
  const auto pictures = loop.displayed();
  bool ok = true;
  for (int i = 0; i < 5; ++i) {
    const std::string path = dir + "/" + names[i];
    std::string error;
    if (!write_png(pictures[i], path, error)) {
      std::fprintf(stderr, "velmora: can't write %s: %s\n", path.c_str(), error.c_str());
      ok = false;
    }
  }
  return ok;
}

// The cycles figure is bytes 2 and 3 of the compressed frame, low byte first: 0x34 0x12 prints
// 4660.
void print_trace(const FrameLoop& loop) {
  const Scene& scene = loop.scene();
  char ahead[101];
  scene.ahead_of_train(ahead);
  const VdpCompressor& vc = loop.compressed();
  const Byte* frame = vc.get_compressed_data();
  std::printf("frame=%ld train=%d,%d,%d,%d ahead=\"%s\" bytes=%d cycles=%d%s%s\n", loop.frames(), scene.get_p_train(),
              scene.get_q_train(), static_cast<int>(scene.get_hexdir_train()), scene.get_steps_train(), ahead,
              vc.get_compressed_data_length(), frame[2] | frame[3] << 8, vc.timing_warning ? " WARNING" : "",
              vc.timing_error ? " ERROR" : "");
}

// Each frame of a stream is its 2-byte little-endian length, then the frame as "frame.dat" holds it.
void append_to_stream(const VdpCompressor& vc, std::vector<unsigned char>& stream) {
  // Two bytes hold lengths up to 65535: 300 is 0x012C, stored as 2C 01.
  const int length = vc.get_compressed_data_length();
  stream.push_back(static_cast<unsigned char>(length & 0xFF));
  stream.push_back(static_cast<unsigned char>(length >> 8));
  const Byte* frame = vc.get_compressed_data();
  stream.insert(stream.end(), frame, frame + length);
}
}  // namespace

FrameLoop::ViewerFactory scripted_viewers(std::string keys, long frame_limit) {
  return [keys = std::move(keys), frame_limit](Bitmap&, int, const char* title) -> std::unique_ptr<Viewer> {
    // Compares the text, not the pointer; the window with this title alone gets the keys and the
    // frame limit.
    if (std::string(title) == "VM Main") return std::make_unique<ScriptedViewer>(keys, frame_limit);
    return std::make_unique<ScriptedViewer>();
  };
}

int run_headless(const CliOptions& options, Layout layout) {
  FrameLoop loop(scripted_viewers(options.keys, options.frames), false, std::move(layout));
  std::vector<unsigned char> stream;
  loop.on_frame([&](const FrameLoop& l) {
    if (options.trace) print_trace(l);
    if (options.stats) l.compressed().stats();
    if (!options.record.empty()) append_to_stream(l.compressed(), stream);
    // Stdout to a pipe or file is buffered; flushing lets a reader follow frame by frame.
    if (options.trace || options.stats) std::fflush(stdout);
  });
  const int status = loop.run();
  bool ok = true;
  if (!options.record.empty()) {
    std::string error;
    if (!write_file_atomically(options.record, stream, error)) {
      std::fprintf(stderr, "velmora: can't write %s: %s\n", options.record.c_str(), error.c_str());
      ok = false;
    }
  }
  if (!options.out_dir.empty() && !write_pictures(loop, options.out_dir)) ok = false;
  // A lost output overrides the loop's own status.
  return ok ? status : 1;
}
