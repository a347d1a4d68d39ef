#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/frame_loop.h"
#include "support/scripted_loop.h"

namespace {

// All a ride shows of itself: per frame its number, train report, code and tables, with the console's lines
// where they fall among the frames; then the last frame's pictures, controls and hacks.
std::string ride(const std::string& keys, long frame_limit, int threads) {
  std::ostringstream out;
  ScriptedLoop s(keys, frame_limit, &out);
  s.loop->set_threads(threads);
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
  for (const Bitmap& b : s.loop->displayed())
    out.write(reinterpret_cast<const char*>(b.row(0)), static_cast<std::streamsize>(b.stride()) * b.height());
  const FrameLoop::Controls& c = s.loop->controls();
  out << "controls " << c.view_flag << c.style << c.go << c.fast << ' ' << c.step << ' ' << c.turn << ' '
      << c.skyward << '\n';
  for (const int h : s.loop->hacks()) out << h;
  return out.str();
}

// The second thread renders a frame while the one before it is compressed: the keys that change the scene, the
// cameras and the style take effect on the same frames as on one thread, and the keys that need the frame
// before them finished ("v" discards the VRAM copies its code was made against; digits print after its trace;
// quit keys end after it) wait for it.
TEST(TwoThreads, RidesAreTheSameAsOnOneThread) {
  const struct {
    std::string keys;
    long frames;
  } cases[] = {
      {"G", 40},                  // a ride, and the frame limit
      {"GcWcWF", 30},             // cuts, style changes and speed while the train runs
      {"MMPJMlRUdCs", 0},         // the train stepped, points turned, a restart, the free camera; the keys' end
      {"Gv1v2vv", 12},            // VRAM copies discarded, hacks printed, on frames in a row
      {"GPPcI7q", 0},             // a quit key
      {"", 1},                    // one frame only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("keys \"" + c.keys + "\", frames " + std::to_string(c.frames));
    const std::string one = ride(c.keys, c.frames, 1), two = ride(c.keys, c.frames, 2);
    EXPECT_EQ(one.size(), two.size());
    EXPECT_TRUE(one == two) << "first difference at byte "
                            << std::mismatch(one.begin(), one.end(), two.begin(), two.end()).first - one.begin();
  }
}

// Stopped between frames, a two-thread ride has finished exactly the frames a one-thread ride would have, and shows
// the last of them, not the one rendered ahead.
TEST(TwoThreads, AStopEndsAfterTheFrameDoneAndShowsIt) {
  std::vector<Bitmap> shown[2];
  for (const int threads : {1, 2}) {
    ScriptedLoop s("G", 100);
    s.loop->set_threads(threads);
    long polls = 0;
    EXPECT_EQ(s.loop->run([&] { return ++polls > 7; }), 0);
    EXPECT_EQ(s.loop->frames(), 7);
    for (const Bitmap& b : s.loop->displayed()) shown[threads - 1].push_back(b);
  }
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("picture " + std::to_string(i));
    const Bitmap &a = shown[0][i], &b = shown[1][i];
    EXPECT_EQ(std::memcmp(a.row(0), b.row(0), static_cast<std::size_t>(a.stride()) * a.height()), 0);
  }
}
}  // namespace
