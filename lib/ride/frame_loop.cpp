#include "ride/frame_loop.h"

#include <cstdio>
#include <span>
#include <string>

#include "base/atomic_file.h"
#include "ride/pacing.h"
#include "ride/second_thread.h"

namespace {
// Frames that come faster than this are held back by as long again.
constexpr std::int64_t pacing_window_ms = 61;

// The routes come out before any window opens, so that they precede whatever opening one may report.
RideWindows list_routes_then_open(const Scene& scene, std::ostream* console,
                                  const FrameLoop::ViewerFactory& make_viewer, FramePipeline& pipeline) {
  if (console) list_paths(scene.get_paths(), *console);
  return RideWindows(make_viewer, pipeline.window_main(), pipeline.bw(), pipeline.colour());
}
}  // namespace

FrameLoop::FrameLoop(const ViewerFactory& make_viewer, KeySource keys, bool pace, std::ostream* console,
                     Layout layout)
    : scene_(std::move(layout)),
      pacing_(pace),
      keys_(std::move(keys)),
      windows_(list_routes_then_open(scene_, console, make_viewer, pipeline_)),
      controls_(console) {
  ms_last_ = get_millis();
}

std::array<Bitmap, 5> FrameLoop::displayed() const {
  return RideWindows::displayed(pipeline_.shown_main(), pipeline_.bw(), pipeline_.colour());
}

int FrameLoop::run(const std::function<bool()>& stop) {
  if (threads_ > 1 && keys_.scripted && !pacing_) return run_two_threads(stop);
  while (!(stop && stop()) && step()) {
  }
  return save_failed_ ? 1 : 0;
}

bool FrameLoop::step() {
  render_picture(0);
  finish_frame(0);
  pace();
  if (frame_limit_ > 0 && frames_ >= frame_limit_) return false;
  return take_key(next_key());
}

// The same frames as step's, in the same order of keys and outputs: a frame's key is acted on while the frame is
// still to be compressed, and the next frame renders meanwhile, unless the key needs the frame finished first.
int FrameLoop::run_two_threads(const std::function<bool()>& stop) {
  // The second set of pictures is made by the first run that needs it.
  pipeline_.make_second_slot();
  SecondThread renderer([this](int slot) { render_picture(slot); });
  int slot = 0;
  bool rendered = false;  // the frame in the slot was rendered ahead
  while (!(stop && stop())) {
    if (!rendered) render_picture(slot);
    const bool last = frame_limit_ > 0 && frames_ + 1 >= frame_limit_;
    const int k = last ? 0 : next_key();
    rendered = !last && !RideControls::waits_for_frame(k);
    if (rendered) {
      take_key(k);
      renderer.start(slot ^ 1);
    }
    finish_frame(slot);
    pace();
    if (rendered) renderer.wait();
    if (last || (!rendered && !take_key(k))) break;
    slot ^= 1;
  }
  return save_failed_ ? 1 : 0;
}

void FrameLoop::render_picture(int slot) {
  pipeline_.clear(slot);
  controls_.place_cab_camera(scene_);
  pipeline_.render(slot, scene_, controls_.camera(), controls_.controls().style != 0);
}

void FrameLoop::finish_frame(int slot) {
  ++frames_;
  pipeline_.show(slot);
  windows_.refresh_main();
  pipeline_.dither();
  windows_.refresh_bw();
  pipeline_.convert();
  pipeline_.compress();
  windows_.refresh_colour();
  if (observer_) observer_(*this);
}

bool FrameLoop::take_key(int k) {
  switch (controls_.act_on_key(k, scene_)) {
    case KeyEffect::quit: return false;
    case KeyEffect::save_frame: save_frame(); break;
    case KeyEffect::clear_copies: pipeline_.clear_copies(); break;
    case KeyEffect::none: break;
  }
  // After the key, so that the "G" that starts the train also moves it.
  if (controls_.controls().go) scene_.move_train(controls_.controls().fast);
  ms_last_ = ms_;
  return true;
}

void FrameLoop::save_frame() {
  const VdpCompressor& vc = pipeline_.compressed();
  const std::span<const Byte> frame = vc.compressed_frame();
  const Result<void> saved = write_output_file("frame.dat", frame);
  if (!saved.ok()) {
    std::fprintf(stderr, "velmora: can't write frame.dat: %s\n", saved.message().c_str());
    save_failed_ = true;
    return;
  }
  // The header holds at most 65535 cycles: say what a longer frame really takes.
  std::fprintf(stderr, "velmora: saved frame.dat: %zu bytes, %d cycles", frame.size(), vc.n_cycles());
  if (vc.plays_blank()) {
    std::fprintf(stderr, " (the header says %d: play it with the display off)", vc.header_cycles());
  }
  std::fputc('\n', stderr);
}

int FrameLoop::next_key() {
  if (!keys_.scripted) return windows_.key(!controls_.controls().go);
  const std::string& script = *keys_.scripted;
  if (next_scripted_key_ < script.size()) return static_cast<unsigned char>(script[next_scripted_key_++]);
  return frame_limit_ > 0 ? 0 : -1;
}

void FrameLoop::pace() {
  ms_ = get_millis();
  if (pacing_ && ms_ - ms_last_ <= pacing_window_ms) delay_millis(ms_ - ms_last_);
}
