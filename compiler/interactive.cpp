/*
 * Gives the frame loop a factory that makes an X window viewer for each bitmap, and returns the
 * loop's status.
 */
#include "compiler/interactive.h"

#include <memory>

#include "compiler/frame_loop.h"
#include "render/viewxwin.h"

int run_interactive(Layout layout) {
  auto make_viewer = [](Bitmap& bitmap, int n_colours, const char* title) -> std::unique_ptr<Viewer> {
    return std::make_unique<ViewerXWin>(bitmap, n_colours, title);
  };
  FrameLoop loop(make_viewer, true, std::move(layout));
  return loop.run();
}
