// One refresh of each of the frame's five windows, with the round trip that waits until the server has drawn
// the image. Runs on $DISPLAY; with no DISPLAY it starts its own Xvfb, and skips when that fails.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame_scene.h"
#include "chip/palette.h"
#include "x11/viewxwin.h"
#include "x11/viewxwin_internal.h"

namespace {
// The display the benchmarks use, with a connection held open for as long as they run: a server resets when
// its last client leaves, and refuses connections while it does, so the windows that each benchmark opens and
// closes would find no server. Uses $DISPLAY, else an Xvfb of our own. Display numbers for that are tried from
// one that depends on the process id: other servers on this machine may not show their lock files to us.
class BenchDisplay {
 public:
  BenchDisplay() {
    if (std::getenv("DISPLAY")) {
      connection_ = XOpenDisplay(nullptr);
      return;
    }
    for (int attempt = 0; attempt < 10 && pid_ < 0; ++attempt) start(300 + (getpid() * 7 + attempt * 31) % 600);
  }
  ~BenchDisplay() { stop(); }
  bool answers() const { return connection_ != nullptr; }

 private:
  // Starts Xvfb on display and waits until it answers; leaves pid_ unset when it can't start there.
  void start(int display) {
    std::string name = ":";  // appended, not concatenated: GCC 12 at -O3 warns falsely about the concatenation
    name += std::to_string(display);
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) return;
    pid_ = pid;
    for (int wait = 0; wait < 100; ++wait) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {  // the display is taken
        pid_ = -1;
        return;
      }
      if ((connection_ = XOpenDisplay(name.c_str()))) {
        setenv("DISPLAY", name.c_str(), 1);
        return;
      }
      usleep(50'000);
    }
    stop();
  }
  void stop() {
    if (connection_) XCloseDisplay(connection_);
    connection_ = nullptr;
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  Display* connection_ = nullptr;
};

bool have_display() {
  static const BenchDisplay display;
  return display.answers();
}

struct WindowSpec {
  int w, h, bpp;
  bool enlarged;
  void (*palette)(Bitmap&);
  const char* title;
};
// The frame loop's five windows.
constexpr WindowSpec windows[5] = {{768, 512, 8, false, palette8, "VM Main"},
                                   {192, 128, 1, false, palette1, "VM B/W"},
                                   {768, 512, 1, true, palette1, "VM B/W x4"},
                                   {192, 128, 8, false, palette4, "VM Colour"},
                                   {768, 512, 8, true, palette4, "VM Colour x4"}};

// Window 0 to 4 alone, or 5: all five in turn, as one frame refreshes them.
void BM_Refresh(benchmark::State& state) {
  if (!have_display()) {
    state.SkipWithError("no X display and no Xvfb to start");
    return;
  }
  std::vector<Bitmap> bitmaps;
  std::vector<std::unique_ptr<ViewerXWinInternal>> viewers;
  const int first = state.range(0) == 5 ? 0 : static_cast<int>(state.range(0));
  const int last = state.range(0) == 5 ? 4 : first;
  for (int i = first; i <= last; ++i) {
    const WindowSpec& spec = windows[i];
    // The x4 windows enlarge their small picture as they show it, as the frame loop's do.
    const int zoom = spec.enlarged ? 4 : 1;
    Bitmap& bitmap = bitmaps.emplace_back(spec.w / zoom, spec.h / zoom, spec.bpp);
    spec.palette(bitmap);
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.stride(); ++x) bitmap.row(y)[x] = static_cast<Byte>(x ^ y);
    viewers.push_back(std::make_unique<ViewerXWinInternal>(bitmap, spec.title, nullptr, nullptr, zoom));
  }
  for (auto _ : state) {
    for (auto& viewer : viewers) viewer->refresh();
    XSync(viewers.front()->xdpy->dpy, False);
  }
  state.SetLabel(state.range(0) == 5 ? "all five" : windows[first].title);
}
BENCHMARK(BM_Refresh)->ArgName("window")->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// Frames of the riding train through the cab camera under X, with the interactive tool's pacing or without.
void BM_RideUnderX(benchmark::State& state) {
  if (!have_display()) {
    state.SkipWithError("no X display and no Xvfb to start");
    return;
  }
  const bool pace = state.range(0) != 0;
  // Windows on the display, keys from a script: the loop in "G" mode as the interactive tool runs it.
  auto make_viewer = [](Bitmap& bitmap, int, const char* title, int zoom) -> std::unique_ptr<Viewer> {
    return std::make_unique<ViewerXWin>(bitmap, 0, title, nullptr, nullptr, zoom);
  };
  auto loop = std::make_unique<FrameLoop>(make_viewer, KeySource::script("cG"), pace, nullptr);
  frame_bench::keep_stepping(*loop);
  for (int i = 0; i < 3; ++i) loop->step();
  for (auto _ : state) loop->step();
  state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RideUnderX)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace
