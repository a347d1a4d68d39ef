#pragma once
#include <memory>

#include "render/bitmap.h"
#include "render/viewer.h"

class ViewerXWinInternal;

// Shows one bitmap in an X window of its size times zoom, each pixel a square of zoom by zoom, and queues the keys
// typed into it. Keeps pointers into the bitmap's store: what is drawn into the bitmap appears at the next refresh.
class ViewerXWin : public Viewer {
 public:
  // n_colours is accepted and not used; title null gives "Bitmap Veiwer"; display_name and geometry as XWin.
  ViewerXWin(Bitmap& bitmap, int n_colours, const char* title, const char* display_name = nullptr,
             const char* geometry = nullptr, int zoom = 1);
  ~ViewerXWin() override;

  void refresh() override;
  int keypress() override;
  int wait_keypress() override;
  long dropped_keys() const override;

  const ViewerXWinInternal& internal() const { return *internal_; }

 private:
  std::unique_ptr<ViewerXWinInternal> internal_;
};
