#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "compressor/compress_frame.h"
#include "railway/scene.h"
#include "render/bitmap.h"
#include "render/view.h"
#include "ride/frame_pipeline.h"
#include "ride/ride_controls.h"
#include "ride/ride_windows.h"

// Where a loop's keys come from: typed into its main window, or a fixed script, one key per frame (headless runs).
struct KeySource {
  static KeySource main_window() { return {}; }
  static KeySource script(std::string keys) { return {std::move(keys)}; }
  std::optional<std::string> scripted;
};

// The tool: owns the scene, the frame's pipeline, the windows and the controls, and runs frames until a quit key,
// on one thread or with the renders on a second, paced or flat out.
class FrameLoop {
 public:
  using ViewerFactory = RideWindows::ViewerFactory;

  // pace: sleep between frames as the interactive tool does; headless runs go flat out. console: where the
  // start-up listing of the routes and the digit keys' lines go; null for nowhere.
  FrameLoop(const ViewerFactory& make_viewer, KeySource keys, bool pace, std::ostream* console,
            Layout layout = built_in_layout());

  // The machine the frames are compiled for.
  void set_machine(const Machine& machine) { pipeline_.set_machine(machine); }
  // Frames compiled in the compressor's --fit mode (compress_fit.h) instead of the default one.
  void set_fit(bool fit) { pipeline_.set_fit(fit); }
  // 2 or more: run renders each frame on a second thread while the frame before it is converted and compressed;
  // 1: everything on this thread. Only loops of scripted keys that go flat out (headless runs, whose windows show
  // nothing: the main window's picture is one of two) take a second thread; their outputs are the same either way.
  void set_threads(int threads) { threads_ = threads; }
  // false: the main picture is not rendered, for a run that never shows or writes it (a headless run without
  // pictures); everything else comes out the same.
  void set_main_picture(bool wanted) { pipeline_.set_main_picture(wanted); }

  // Stops the loop after this many frames, before the last frame's key is read; 0: no limit. A script that runs
  // out of keys before the limit leaves the frames up to it without keys; without a limit its end quits.
  void set_frame_limit(long frames) { frame_limit_ = frames; }

  // Runs frames until a quit key, or until stop says so before a frame; returns the exit status: 0, or 1 when a
  // frame asked for could not be saved.
  int run(const std::function<bool()>& stop = {});
  // One frame on this thread: render and show, pace, then take one key and act on it. False once the key quits or
  // the frame limit is reached.
  bool step();

  using Controls = ::Controls;
  const Controls& controls() const { return controls_.controls(); }
  const View& free_camera() const { return controls_.free_camera(); }
  const View& cab_camera() const { return controls_.cab_camera(); }
  const Scene& scene() const { return scene_; }
  // Where the train was, and the report line, when the frame on the screen was rendered: the train may have
  // moved on since, while the frame was compressed.
  using TrainReport = ::TrainReport;
  const TrainReport& train_report() const { return pipeline_.train_report(); }
  long frames() const { return frames_; }
  // Keys the main window lost because they were typed while its queue was full.
  long dropped_keys() const { return windows_.dropped_keys(); }
  const std::array<int, 10>& hacks() const { return controls_.hacks(); }
  // This frame's VDP tables, and the copies that stand for the target's VRAM.
  VdpTables tables() const { return pipeline_.tables(); }
  // The compressed frame on the screen; valid once a frame has been rendered.
  const VdpCompressor& compressed() const { return pipeline_.compressed(); }

  // Called at the end of every frame's compression (batch tracing and recording), on the loop's own thread. It may
  // read the frame's tables, code, pictures and train report; the scene may have moved on to the next frame.
  using FrameObserver = std::function<void(const FrameLoop&)>;
  void on_frame(FrameObserver observer) { observer_ = std::move(observer); }

  // The five displayed pictures, in window order: main, B/W, B/W x4, colour, colour x4. The x4 windows enlarge
  // their pictures as they show them, so their pictures are made here, afresh.
  std::array<Bitmap, 5> displayed() const;

 private:
  int run_two_threads(const std::function<bool()>& stop);
  void render_picture(int slot);  // reads the scene and the controls, places the cab camera; writes the slot alone
  void finish_frame(int slot);    // shows, converts and compresses the frame rendered into the slot
  bool take_key(int k);           // acts on k, then moves a running train; false on a quit key
  void save_frame();              // "frame.dat" from the frame on the screen
  void pace();
  int next_key();

  Scene scene_;
  const bool pacing_;
  KeySource keys_;
  std::size_t next_scripted_key_ = 0;
  long frame_limit_ = 0;
  int threads_ = 1;
  FramePipeline pipeline_;
  RideWindows windows_;
  RideControls controls_;
  std::int64_t ms_last_ = 0;
  std::int64_t ms_ = 0;
  long frames_ = 0;
  bool save_failed_ = false;
  FrameObserver observer_;
};
