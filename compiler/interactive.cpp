#include "compiler/interactive.h"

#include <cstdio>
#include <memory>

#include "compiler/frame_loop.h"
#include "render/viewxwin.h"

int run_interactive(const CliOptions& options) {
  auto make_viewer = [](Bitmap& bitmap, int n_colours, const char* title) -> std::unique_ptr<Viewer> {
    return std::make_unique<ViewerXWin>(bitmap, n_colours, title);
  };
  FrameLoop loop(make_viewer, true);
  loop.set_machine(options.machine);
  const int status = loop.run();
  if (const long dropped = loop.dropped_keys()) {
    std::fprintf(stderr, "velmora: %ld keys dropped: typed while the key queue was full\n", dropped);
  }
  return status;
}
