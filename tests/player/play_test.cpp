/*
 * Records eight pictures as a stream, plays it through the player and checks the timing of each
 * frame and the picture left on the screen. The recorder compiles each picture against the one
 * before, so a write lost in any frame can still show at the end.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "compiler/check/player_play.h"
#include "compiler/check/player_screen.h"
#include "recorder.h"
#include "support/vdp_decode.h"

namespace {
using recorder::Picture;

std::vector<Byte> picture_shown(const PlayerRun& run) {
  return picture_area(vdp_screen(run.vram, run.registers));
}

// The frames start at the top of vertical blanking: the interrupt, the handler and play_frame take this long.
constexpr long most_latency = 400;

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
  std::string error;
  ASSERT_TRUE(play_stream(stream.stream(), run, error)) << error;
  ASSERT_EQ(run.frames.size(), 8u);
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const PlayedFrame& f = run.frames[n];
    SCOPED_TRACE("frame " + std::to_string(n));
    EXPECT_GE(f.entered, 0);
    EXPECT_LT(f.entered, most_latency);
    // The header's cycle field has 16 bits, so a longer frame is recorded as 65535 and the
    // measured time is capped alike before they are compared.
    EXPECT_EQ(std::min(f.code_cycles(), 65535L), f.header_cycles);
    if (n > 0) {
      EXPECT_FALSE(f.overrun) << "took " << f.waiting << " cycles";
    }
  }
  EXPECT_EQ(vdp_decode::first_difference(picture_shown(run), picture, recorder::width), "");
}
}  // namespace
