/*
 * Runs the frame loop with X windows as its viewers and the main window as its source of keys,
 * then reports any keys that were lost.
 */
#include "interactive.h"

#include <cstdio>
#include <memory>

#include "ride/frame_loop.h"
#include "base/standard_streams.h"
#include "x11/viewxwin.h"
#include "x11/xwin.h"  // last: Xlib's macros clash with other headers

int run_interactive(const CliOptions& options, Layout layout) {
  // Set before the loop gets its viewer factory, so the advice is in place before any window is
  // made.
  set_no_display_advice("try velmora --headless");
  auto make_viewer = [](Bitmap& bitmap, int n_colours, const char* title, int zoom) -> std::unique_ptr<Viewer> {
    return std::make_unique<ViewerXWin>(bitmap, n_colours, title, nullptr, nullptr, zoom);
  };
  // With --quiet the loop gets a null stream.
  FrameLoop loop(make_viewer, KeySource::main_window(), true, options.quiet ? nullptr : &standard_output(),
                 std::move(layout));
  loop.set_machine(options.machine);
  loop.set_fit(options.fit);
  const int status = loop.run();
  if (const long dropped = loop.dropped_keys()) {
    std::fprintf(stderr, "velmora: %ld keys dropped: typed while the key queue was full\n", dropped);
  }
  return status;
}
