#include <gtest/gtest.h>

#include <random>
#include <string>

#include "emulator/player_image.h"
#include "emulator/player_play.h"
#include "emulator/player_screen.h"
#include "recorder.h"
#include "support/vdp_decode.h"
#include "support/why.h"

namespace {
using recorder::Picture;

std::vector<Byte> picture_shown(const PlayerRun& run) { return picture_area(vdp_screen(run.vram, run.registers)); }


// The first frame builds the whole picture from cleared VRAM and takes more than two display frames, with the
// display off; the frames after it change a dozen characters each and must fit in one. Every frame, the one
// after the long first frame too, starts at the top of vertical blanking, no later than the compiler assumes,
// and the display ends on.
TEST(PlayStream, EndsWithTheLastPictureAndNoFrameOverruns) {
  std::mt19937 random(11);
  recorder::StreamRecorder stream;
  Picture picture = recorder::random_picture(random);
  stream.add(picture);
  for (int n = 1; n < 8; ++n) {
    picture = recorder::changed_picture(picture, 12, random);
    stream.add(picture);
  }
  PlayerRun run;
  ASSERT_EQ(why(play_stream(stream.stream(), default_machine, host_for(default_machine, false), run)), "");
  ASSERT_EQ(run.frames.size(), 8u);
  EXPECT_LE(run.stack_bytes, 12) << "as docs/player.md promises";
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const PlayedFrame& f = run.frames[n];
    SCOPED_TRACE("frame " + std::to_string(n));
    EXPECT_GE(f.entered, 0);
    if (!f.blank) {
      EXPECT_GE(f.entered, player_entry_latency - 3) << "HALT ends its 4-cycle pass at most 3 cycles late";
      EXPECT_LE(f.entered, player_entry_latency);
    }
    EXPECT_EQ(std::min(f.code_cycles(), 65535L), f.header_cycles);
    EXPECT_EQ(f.blank, n == 0);
    EXPECT_GT(f.done, n == 0 ? 2 * 80000 : 0);
    EXPECT_FALSE(f.overrun) << "took " << f.done << " cycles";
  }
  EXPECT_EQ(run.registers[1], 0xE0) << "display and frame interrupt back on";
  EXPECT_EQ(vdp_decode::first_difference(picture_shown(run), picture, recorder::width), "");
}
}  // namespace

namespace {
using Bytes = std::vector<Byte>;

using recorder::record;

const Bytes empty_frame = {0x05, 0x00, 0x0A, 0x00, 0xC9};
Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(PlayStream, RefusesCorruptStreamsBeforeRunningAnything) {
  const Bytes good = record(empty_frame, 5);
  const struct {
    const char* what;
    Bytes stream;
    std::string message;
  } cases[] = {
      {"length past the end", joined({good, record(empty_frame, 9)}),
       "frame 2 of 9 bytes runs past the end of the stream"},
      {"a stray byte at the end", joined({good, {0x05}}), "stream ends inside the length of frame 2"},
      {"code past the frame", record(Bytes{0x09, 0x00, 0x0A, 0x00, 0xC9}, 5),
       "frame 1: code length 9 runs past the end of the 5-byte frame"},
      {"no room for RET", record(Bytes{0x04, 0x00, 0x00, 0x00}, 4),
       "frame 1: frame of 4 bytes is shorter than a header and a RET"},
      {"larger than the window", joined({good, record(joined({empty_frame, Bytes(61434, 0)}), 61439)}),
       "frame 2 of 61439 bytes does not fit in the 61438 bytes above the frame window"},
  };
  for (const auto& c : cases) {
    PlayerRun run;
    EXPECT_EQ(why(play_stream(c.stream, default_machine, host_for(default_machine, false), run)), c.message)
        << c.what;
    EXPECT_EQ(run.start_cycles, 0) << c.what << ": the program must not have started";
  }
}
}  // namespace
