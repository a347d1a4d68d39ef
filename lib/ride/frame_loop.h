#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "chip/vdp_chip.h"
#include "compressor/compress_frame.h"
#include "railway/scene.h"
#include "render/bitmap.h"
#include "render/view.h"
#include "render/viewer.h"

// Where a loop's keys come from: typed into its main window, or a fixed script, one key per frame (headless runs).
struct KeySource {
  static KeySource main_window() { return {}; }
  static KeySource script(std::string keys) { return {std::move(keys)}; }
  std::optional<std::string> scripted;
};

// The tool: owns the scene, the working bitmaps, their viewers, the cameras and the VDP tables, and runs
// frames until a quit key.
class FrameLoop {
 public:
  // zoom: the window shows each pixel of the bitmap as a square of zoom by zoom.
  using ViewerFactory =
      std::function<std::unique_ptr<Viewer>(Bitmap& bitmap, int n_colours, const char* title, int zoom)>;

  // pace: sleep between frames as the interactive tool does; headless runs go flat out. console: where the
  // start-up listing of the routes and the digit keys' lines go; null for nowhere.
  FrameLoop(const ViewerFactory& make_viewer, KeySource keys, bool pace, std::ostream* console,
            Layout layout = built_in_layout());

  // The machine the frames are compiled for.
  void set_machine(const Machine& machine) { machine_ = machine; }
  // Frames compiled in the compressor's --fit mode (compress_fit.h) instead of the default one.
  void set_fit(bool fit) { fit_ = fit; }
  // 2 or more: run renders each frame on a second thread while the frame before it is converted and compressed;
  // 1: everything on this thread. Only loops of scripted keys that go flat out (headless runs, whose windows show
  // nothing: the main window's picture is one of two) take a second thread; their outputs are the same either way.
  void set_threads(int threads) { threads_ = threads; }
  // false: the main picture is not rendered, for a run that never shows or writes it (a headless run without
  // pictures); everything else comes out the same.
  void set_main_picture(bool wanted) { main_picture_ = wanted; }

  // Stops the loop after this many frames, before the last frame's key is read; 0: no limit. A script that runs
  // out of keys before the limit leaves the frames up to it without keys; without a limit its end quits.
  void set_frame_limit(long frames) { frame_limit_ = frames; }

  // Runs frames until a quit key, or until stop says so before a frame; returns the exit status: 0, or 1 when a
  // frame asked for could not be saved.
  int run(const std::function<bool()>& stop = {});
  // One frame on this thread: render and show, pace, then take one key and act on it. False once the key quits or
  // the frame limit is reached.
  bool step();

  struct Controls {
    int view_flag = 0;  // 0: free camera, 1: cab camera
    int style = 0;      // 0: filled polygons, 1: wireframe
    bool go = false;    // the train runs: frames only poll for keys
    bool fast = false;
    double step = 0.1;
    double turn;
    double skyward = 0.0;
  };
  const Controls& controls() const { return controls_; }
  const View& free_camera() const { return view_; }
  const View& cab_camera() const { return view_train_; }
  const Scene& scene() const { return scene_; }
  // Where the train was, and the report line, when the frame on the screen was rendered: the train may have
  // moved on since, while the frame was compressed.
  struct TrainReport {
    int p = 0, q = 0, hexdir = 0, steps = 0;
    Report ahead{};
  };
  const TrainReport& train_report() const { return rendered_[shown_].train; }
  long frames() const { return frames_; }
  // Keys the main window lost because they were typed while its queue was full.
  long dropped_keys() const { return viewer_main_->dropped_keys(); }
  const std::array<int, 10>& hacks() const { return hacks_; }
  // This frame's VDP tables, and the copies that stand for the target's VRAM.
  VdpTables tables() const { return {patnam_, patgen_, patcol_}; }
  // The compressed frame on the screen; valid once a frame has been rendered.
  const VdpCompressor& compressed() const { return *vc_; }

  // Called at the end of every frame's compression (batch tracing and recording), on the loop's own thread. It may
  // read the frame's tables, code, pictures and train report; the scene may have moved on to the next frame.
  using FrameObserver = std::function<void(const FrameLoop&)>;
  void on_frame(FrameObserver observer) { observer_ = std::move(observer); }

  // The five displayed pictures, in window order: main, B/W, B/W x4, colour, colour x4. The x4 windows enlarge
  // their pictures as they show them, so their pictures are made here, afresh.
  std::array<Bitmap, 5> displayed() const;

 private:
  // What a frame's renders make, and what its trace reports: two of them, so that one frame renders while the one
  // before it is compressed.
  struct Rendered {
    Bitmap main;
    Bitmap bw_prep;
    TrainReport train;
  };

  int run_two_threads(const std::function<bool()>& stop);
  void render_picture(Rendered& r);  // reads the scene, the cameras and the controls; writes r alone
  void finish_frame(int slot);       // shows, converts and compresses the frame rendered into rendered_[slot]
  bool take_key(int k);              // acts on k, then moves a running train; false on a quit key
  void place_cab_camera();
  const View& camera() const { return controls_.view_flag ? view_train_ : view_; }
  void render_scene(Rendered& r);
  void overlay_text(Rendered& r);
  void show_bw();           // dither, then the picture and its x4 enlargement
  void compress();          // the tables' changes (with --fit, those that fit) into timed Z80 code; late colour
                            // writes marked
  void save_frame();  // "frame.dat" from the frame on the screen
  void show_colour();
  void pace();
  int next_key();
  bool act_on_key(int k);  // false on a quit key
  void reset_free_camera();

  Scene scene_;
  const bool pacing_;
  std::ostream* const console_;
  KeySource keys_;
  std::size_t next_scripted_key_ = 0;
  long frame_limit_ = 0;
  int threads_ = 1;
  bool main_picture_ = true;
  std::array<Rendered, 2> rendered_;  // the main window shows the first one's picture
  int shown_ = 0;                     // the one of the frame on the screen
  std::unique_ptr<Viewer> viewer_main_;
  Bitmap bitmap_bw_;
  std::unique_ptr<Viewer> viewer_bw_;
  std::unique_ptr<Viewer> viewer_bw_by4_;
  Bitmap bitmap_col_prep_;
  Bitmap bitmap_col_;
  std::unique_ptr<Viewer> viewer_col_;
  std::unique_ptr<Viewer> viewer_col_by4_;

  // The wireframe list, kept so that its storage serves every frame (the scene keeps the polygon list).
  WireOpList wire_list_;

  View view_;
  View view_train_;
  Controls controls_;
  std::int64_t ms_last_ = 0;
  std::int64_t ms_ = 0;

  // VDP tables, top half first; the _prev copies stand for what the target's VRAM holds.
  std::array<Byte, picture_names> patnam_{}, patnam_prev_{};
  std::array<Byte, picture_pattern_bytes> patgen_{}, patgen_prev_{}, patcol_{}, patcol_prev_{};
  // This frame's compressed code, kept through its key so that "V" saves what is on the screen. Made afresh in
  // place each frame: it is large, and mostly buffers that need no clearing.
  std::optional<VdpCompressor> vc_;
  Machine machine_;
  bool fit_ = false;

  std::array<int, 10> hacks_{};
  long frames_ = 0;
  bool save_failed_ = false;
  FrameObserver observer_;
};
