#include "compiler/headless.h"

#include <cstdio>
#include <string>

#include "compiler/frame_loop.h"
#include "render/png.h"

namespace {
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
}  // namespace

int run_headless(const CliOptions& options) {
  auto make_viewer = [&](Bitmap&, int, const char* title) -> std::unique_ptr<Viewer> {
    if (std::string(title) == "VM Main") return std::make_unique<ScriptedViewer>(options.keys, options.frames);
    return std::make_unique<ScriptedViewer>();
  };
  FrameLoop loop(make_viewer, false);
  const int status = loop.run();
  if (!options.out_dir.empty() && !write_pictures(loop, options.out_dir)) return 1;
  return status;
}
