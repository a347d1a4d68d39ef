#pragma once
#include <array>
#include <functional>
#include <memory>

#include "render/bitmap.h"
#include "render/viewer.h"

// The five windows of a ride, in order: "VM Main", "VM B/W", "VM B/W x4", "VM Colour", "VM Colour x4"; only the
// main window is asked for keys.
class RideWindows {
 public:
  // zoom: the window shows each pixel of the bitmap as a square of zoom by zoom.
  using ViewerFactory =
      std::function<std::unique_ptr<Viewer>(Bitmap& bitmap, int n_colours, const char* title, int zoom)>;

  // Opens them on the main picture, the dithered one and the chip's one; each x4 window enlarges its picture.
  RideWindows(const ViewerFactory& make_viewer, Bitmap& main, Bitmap& bw, Bitmap& colour);

  void refresh_main() { viewer_main_->refresh(); }
  void refresh_bw() {
    viewer_bw_->refresh();
    viewer_bw_by4_->refresh();
  }
  void refresh_colour() {
    viewer_col_->refresh();
    viewer_col_by4_->refresh();
  }

  // The next key typed into the main window: with wait, once there is one; without, 0 when there is none.
  int key(bool wait) { return wait ? viewer_main_->wait_keypress() : viewer_main_->keypress(); }
  // Keys the main window lost because they were typed while its queue was full.
  long dropped_keys() const { return viewer_main_->dropped_keys(); }

  // The five windows' pictures, as they show them: the x4 windows' are made here, afresh.
  static std::array<Bitmap, 5> displayed(const Bitmap& main, const Bitmap& bw, const Bitmap& colour);

 private:
  std::unique_ptr<Viewer> viewer_main_;
  std::unique_ptr<Viewer> viewer_bw_;
  std::unique_ptr<Viewer> viewer_bw_by4_;
  std::unique_ptr<Viewer> viewer_col_;
  std::unique_ptr<Viewer> viewer_col_by4_;
};
