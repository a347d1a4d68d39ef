#pragma once
#include <array>
#include <optional>

#include "base/byte.h"
#include "chip/machine.h"
#include "chip/vdp_chip.h"
#include "compressor/compress_frame.h"
#include "railway/scene.h"
#include "render/bitmap.h"
#include "render/oplist.h"
#include "render/view.h"

// Where the train was, and the report line, when a frame was rendered.
struct TrainReport {
  int p = 0, q = 0, hexdir = 0, steps = 0;
  Report ahead{};
};

// A frame's way from the scene to its code: the renders, the monochrome dither, the colour path with its tables,
// and the compression of the tables' changes against the copies that stand for the target's VRAM. It renders into
// one of two slots, so that one frame renders while the one before it is converted and compressed; the rest works
// on the slot of the frame on the screen.
class FramePipeline {
 public:
  FramePipeline();

  // The machine the frames are compiled for.
  void set_machine(const Machine& machine) { machine_ = machine; }
  // Frames compiled in the compressor's --fit mode (compress_fit.h) instead of the default one.
  void set_fit(bool fit) { fit_ = fit; }
  // false: the main picture is not rendered.
  void set_main_picture(bool wanted) { main_picture_ = wanted; }
  // Makes the second slot's pictures, unless they are made already.
  void make_second_slot();

  // The slot's pictures cleared to the sky.
  void clear(int slot);
  // One list of the whole scene, wireframe or polygons, drawn through camera into the slot's pictures, then the
  // camera's vectors and the report of what lies ahead of the train printed into its main picture. Reads the
  // scene and writes the slot alone.
  void render(int slot, Scene& scene, const View& camera, bool wireframe);
  // The frame rendered into slot is the one on the screen from now on.
  void show(int slot) { shown_ = slot; }
  // The monochrome path: the shown frame dithered.
  void dither();
  // The colour path: the shown frame's picture reduced to the chip's colours, healed, and made into its tables.
  void convert();
  // The tables' changes (with --fit, those that fit) into timed Z80 code; late colour writes marked.
  void compress();
  // The copies as after a cleared VRAM, so that the next frame is compressed as if the target's VRAM were all zero.
  void clear_copies();

  // The pictures the windows show: the first slot's main picture, the dithered and the chip's pictures.
  Bitmap& window_main() { return rendered_[0].main; }
  Bitmap& bw() { return bitmap_bw_; }
  Bitmap& colour() { return bitmap_col_; }
  const Bitmap& shown_main() const { return rendered_[shown_].main; }
  const Bitmap& bw() const { return bitmap_bw_; }
  const Bitmap& colour() const { return bitmap_col_; }
  const TrainReport& train_report() const { return rendered_[shown_].train; }
  VdpTables tables() const { return {patnam_, patgen_, patcol_}; }
  // Valid once a frame has been compressed.
  const VdpCompressor& compressed() const { return *vc_; }

 private:
  // What a frame's renders make, and what its trace reports.
  struct Rendered {
    Bitmap main;
    Bitmap bw_prep;
    TrainReport train;
  };

  void draw(Rendered& r, Scene& scene, const View& camera, bool wireframe);
  void overlay_text(Rendered& r, const Scene& scene, const View& camera);

  bool main_picture_ = true;
  std::array<Rendered, 2> rendered_;  // the main window shows the first one's picture
  int shown_ = 0;
  Bitmap bitmap_bw_;
  Bitmap bitmap_col_prep_;
  Bitmap bitmap_col_;
  // The wireframe list, kept so that its storage serves every frame (the scene keeps the polygon list).
  WireOpList wire_list_;

  // VDP tables, top half first; the _prev copies stand for what the target's VRAM holds.
  std::array<Byte, picture_names> patnam_{}, patnam_prev_{};
  std::array<Byte, picture_pattern_bytes> patgen_{}, patgen_prev_{}, patcol_{}, patcol_prev_{};
  // This frame's compressed code, kept through its key so that "V" saves what is on the screen. Made afresh in
  // place each frame: it is large, and mostly buffers that need no clearing.
  std::optional<VdpCompressor> vc_;
  Machine machine_;
  bool fit_ = false;
};
