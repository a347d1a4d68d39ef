#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <span>
#include <sstream>
#include <string>

#include "ride/frame_loop.h"
#include "support/scripted_loop.h"

namespace {

// What make returns, made in a child process: routes and points take their ids from process-wide counters, so
// each ride must be the first of its process for their reports and pictures to name the same ids.
std::string in_child(const std::function<std::string()>& make) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    const std::string made = make();
    for (std::size_t at = 0; at < made.size();) {
      const ssize_t n = write(pipe_ends[1], made.data() + at, made.size() - at);
      if (n <= 0) _exit(1);
      at += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string got;
  char buffer[65536];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? got : "child failed";
}

// All a ride shows of itself: per frame its number, train report, code and tables, with the console's lines
// where they fall among the frames; then the last frame's pictures (the main one if show_main), controls and hacks.
std::string ride(const std::string& keys, long frame_limit, int threads, bool main_picture = true,
                 bool show_main = true) {
  std::ostringstream out;
  ScriptedLoop s(keys, frame_limit, &out);
  s.loop->set_threads(threads);
  s.loop->set_main_picture(main_picture);
  s.loop->on_frame([&](const FrameLoop& l) {
    const FrameLoop::TrainReport& t = l.train_report();
    out << "frame " << l.frames() << " train " << t.p << ',' << t.q << ',' << t.hexdir << ',' << t.steps << ' '
        << t.ahead.data() << '\n';
    const auto code = l.compressed().compressed_frame();
    out.write(reinterpret_cast<const char*>(code.data()), static_cast<std::streamsize>(code.size()));
    const VdpTables tables = l.tables();
    for (const auto table : {std::span<const Byte>(tables.patnam), std::span<const Byte>(tables.patgen),
                             std::span<const Byte>(tables.patcol)})
      out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
  });
  out << "status " << s.loop->run() << " frames " << s.loop->frames() << '\n';
  const auto pictures = s.loop->displayed();
  for (const Bitmap& b : std::span(pictures).subspan(show_main ? 0 : 1))
    out.write(reinterpret_cast<const char*>(b.row(0)), static_cast<std::streamsize>(b.stride()) * b.height());
  const FrameLoop::Controls& c = s.loop->controls();
  out << "controls " << c.view_flag << c.style << c.go << c.fast << ' ' << c.step << ' ' << c.turn << ' '
      << c.skyward << '\n';
  for (const int h : s.loop->hacks()) out << h;
  return out.str();
}

// Rides through every kind of key.
const struct {
  std::string keys;
  long frames;
} rides[] = {
    {"G", 40},           // a ride, and the frame limit
    {"GcWcWF", 30},      // cuts, style changes and speed while the train runs
    {"MMPJMlRUdCs", 0},  // the train stepped, points turned, a restart, the free camera; the keys' end
    {"Gv1v2vv", 12},     // VRAM copies discarded, hacks printed, on frames in a row
    {"GPPcI7q", 0},      // a quit key
    {"", 1},             // one frame only
};

// The second thread renders a frame while the one before it is compressed: the keys that change the scene, the
// cameras and the style take effect on the same frames as on one thread, and the keys that need the frame
// before them finished ("v" discards the VRAM copies its code was made against; digits print after its trace;
// quit keys end after it) wait for it.
TEST(TwoThreads, RidesAreTheSameAsOnOneThread) {
  for (const auto& c : rides) {
    SCOPED_TRACE("keys \"" + c.keys + "\", frames " + std::to_string(c.frames));
    const std::string one = in_child([&] { return ride(c.keys, c.frames, 1); }),
                      two = in_child([&] { return ride(c.keys, c.frames, 2); });
    EXPECT_EQ(one.size(), two.size());
    EXPECT_TRUE(one == two) << "first difference at byte "
                            << std::mismatch(one.begin(), one.end(), two.begin(), two.end()).first - one.begin();
  }
}

// A run that never shows its main picture does not render it: everything else stays the same, on either thread
// count.
TEST(TwoThreads, RidesWithoutTheMainPictureAreTheSameButForIt) {
  for (const auto& c : rides) {
    SCOPED_TRACE("keys \"" + c.keys + "\", frames " + std::to_string(c.frames));
    const std::string all = in_child([&] { return ride(c.keys, c.frames, 1, true, false); });
    for (const int threads : {1, 2}) {
      const std::string lean = in_child([&] { return ride(c.keys, c.frames, threads, false, false); });
      EXPECT_TRUE(all == lean) << threads << " threads; first difference at byte "
                               << std::mismatch(all.begin(), all.end(), lean.begin(), lean.end()).first - all.begin();
    }
  }
}

// Stopped between frames, a two-thread ride has finished exactly the frames a one-thread ride would have, and shows
// the last of them, not the one rendered ahead.
TEST(TwoThreads, AStopEndsAfterTheFrameDoneAndShowsIt) {
  auto stopped = [](int threads) {
    ScriptedLoop s("G", 100);
    s.loop->set_threads(threads);
    long polls = 0;
    const int status = s.loop->run([&] { return ++polls > 7; });
    std::string shown = "status " + std::to_string(status) + " frames " + std::to_string(s.loop->frames()) + '\n';
    for (const Bitmap& b : s.loop->displayed())
      shown.append(reinterpret_cast<const char*>(b.row(0)), static_cast<std::size_t>(b.stride()) * b.height());
    return shown;
  };
  const std::string one = in_child([&] { return stopped(1); }), two = in_child([&] { return stopped(2); });
  EXPECT_EQ(one.rfind("status 0 frames 7\n", 0), 0u) << one.substr(0, 40);
  EXPECT_TRUE(one == two);
}
}  // namespace
