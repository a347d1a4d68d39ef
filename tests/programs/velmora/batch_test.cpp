#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "apps/velmora/headless.h"
#include "emulator/frame_check.h"
#include "railway/grid.h"
#include "ride/frame_loop.h"
#include "support/paths.h"
#include "support/run.h"
#include "support/z80_vram.h"
#include "support/why.h"

namespace {
struct Cell {
  int p, q;
  bool operator==(const Cell&) const = default;
};

bool neighbours(Cell a, Cell b) {
  for (int d = HexDir_A; d <= HexDir_F; ++d) {
    Cell n = a;
    travel(static_cast<HexDir>(d), n.p, n.q);
    if (n == b) return true;
  }
  return false;
}

// A recorded ride: every frame traced, the stream played by the checker on one VRAM.
TEST(Batch, RecordedRidePlaysCleanlyAndTheTrainFollowsTheTrack) {
  TempDir dir;
  const std::string ride = dir.path() + "/ride.vdp";
  const auto r = run_program(test_paths::velmora_bin(),
                             {"--headless", "--keys", "GF", "--frames", "300", "--record", ride, "--trace"});
  ASSERT_EQ(r.status, 0) << r.err;

  std::istringstream out(r.out);
  std::string text;
  int frame = 0;
  Cell last{8, 1};
  while (std::getline(out, text)) {
    if (text.rfind("adding ", 0) == 0) continue;
    // frame=N train=P,Q,DIR,STEP ahead="TEXT" bytes=LEN cycles=T late=N, then " BLANK", or " WARNING" and/or
    // " ERROR"
    int n = 0, dir = -1, step = -1, bytes = 0, cycles = 0, late = 0, used = 0;
    Cell cell{};
    ASSERT_EQ(std::sscanf(text.c_str(), "frame=%d train=%d,%d,%d,%d ahead=\"%n", &n, &cell.p, &cell.q, &dir, &step, &used),
              5)
        << text;
    const std::size_t close = text.find('"', static_cast<std::size_t>(used));
    ASSERT_NE(close, std::string::npos) << text;
    EXPECT_LE(close - static_cast<std::size_t>(used), 100u) << text;
    int tail = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + close, "\" bytes=%d cycles=%d late=%d%n", &bytes, &cycles, &late, &tail), 3)
        << text;
    const std::string flags = text.substr(close + static_cast<std::size_t>(tail));
    EXPECT_TRUE(flags == "" || flags == " BLANK" || flags == " WARNING" || flags == " ERROR" ||
                flags == " WARNING ERROR")
        << text;
    EXPECT_EQ(n, ++frame);
    EXPECT_TRUE(dir >= 0 && dir < 6 && step >= 0 && step < 32) << text;
    EXPECT_TRUE(bytes >= 5 && cycles >= 10) << text;
    EXPECT_TRUE(cell == last || neighbours(last, cell) || (cell == Cell{8, 1})) << text;
    last = cell;
  }
  EXPECT_EQ(frame, 300);

  const auto check = run_program(test_paths::velmora_check_bin(), {"--stream", ride});
  EXPECT_EQ(check.status, 0) << check.err;
  // Numbered from 1 as the trace numbers them.
  EXPECT_EQ(check.out.find("frame=1 "), 0u);
  EXPECT_NE(check.out.find("frame=300 "), std::string::npos);
  EXPECT_EQ(check.out.find("frame=301 "), std::string::npos);
}

// The late colour writes and the flags of every frame, cuts to the cab and to wireframe included, are what the
// checker finds for the same frame on the same rule; frames longer than a display frame are meant to be played
// blank.
TEST(Batch, TraceAndCheckerAgreeOnEveryFrame) {
  TempDir dir;
  const std::string ride = dir.path() + "/ride.vdp";
  const auto r = run_program(test_paths::velmora_bin(),
                             {"--headless", "--keys", "GcGWGvG", "--frames", "40", "--record", ride, "--trace"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto check = run_program(test_paths::velmora_check_bin(), {"--stream", ride});
  EXPECT_EQ(check.status, 0) << check.err;

  // Everything from " late=" on: the count and the flags.
  const auto verdicts = [](const std::string& out, const std::string& prefix) {
    std::vector<std::string> v;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with(prefix)) v.push_back(line.substr(line.rfind(" late=")));
    }
    return v;
  };
  const std::vector<std::string> traced = verdicts(r.out, "frame="), checked = verdicts(check.out, "frame=");
  ASSERT_EQ(traced.size(), 40u);
  EXPECT_EQ(traced, checked);
  const auto blank = std::ranges::count_if(traced, [](const std::string& v) { return v.ends_with(" BLANK"); });
  EXPECT_EQ(blank, 3) << "the first frame, the cut to the cab and the frame after v take over 65535 cycles";
  EXPECT_TRUE(traced[0].ends_with(" BLANK")) << traced[0];
}

// In process: each frame's code, run on the VRAM the previous frames left, brings it to the frame's own tables.
TEST(Batch, EveryFrameOfARideBringsVramToItsTables) {
  FrameLoop loop(hidden_viewers(), KeySource::script("GF"), false, nullptr);
  loop.set_frame_limit(120);
  Vram vram{};
  fill_solid_patterns(vram);
  int frames = 0;
  loop.on_frame([&](const FrameLoop& l) {
    FrameCheck check;
    ASSERT_EQ(why(check_frame(l.compressed().compressed_frame(), vram, default_machine, check)), "");
    EXPECT_TRUE(check.clean()) << "frame " << l.frames() << ": " << check_summary(check);
    VdpTableSet expected;
    const VdpTables t = l.tables();
    std::copy(t.patnam.begin(), t.patnam.end(), expected.patnam.begin());
    std::copy(t.patgen.begin(), t.patgen.end(), expected.patgen.begin());
    std::copy(t.patcol.begin(), t.patcol.end(), expected.patcol.begin());
    EXPECT_EQ(differing_bytes(tables_in(vram), expected), 0) << "frame " << l.frames();
    ++frames;
  });
  loop.run();
  EXPECT_EQ(frames, 120);
}

TEST(Batch, StatsFollowEveryFrameAndAnUnwritableRecordIsReported) {
  const auto stats = run_program(test_paths::velmora_bin(), {"--headless", "--keys", "MM", "--stats"});
  EXPECT_EQ(stats.status, 0);
  int lines = 0;
  for (std::size_t at = 0; (at = stats.out.find("stepback=", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 3);

  TempDir dir;
  std::ofstream(dir.path() + "/file") << "in the way\n";
  const std::string unwritable = dir.path() + "/file/r.vdp";
  const auto record = run_program(test_paths::velmora_bin(), {"--headless", "--record", unwritable});
  EXPECT_EQ(record.status, 1);
  EXPECT_NE(record.err.find("can't write " + unwritable), std::string::npos) << record.err;

  // A stream that could not be written is not counted as recorded.
  const auto full = run_program(test_paths::velmora_bin(), {"--headless", "--frames", "3", "--record", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("velmora: can't write /dev/full: No space left on device\n"), std::string::npos) << full.err;
  EXPECT_NE(full.err.find("velmora: 3 frames, "), std::string::npos) << full.err;
  EXPECT_NE(full.err.find(" bytes compiled, "), std::string::npos) << full.err;
  EXPECT_EQ(full.err.find(" recorded"), std::string::npos) << full.err;
}
}  // namespace
