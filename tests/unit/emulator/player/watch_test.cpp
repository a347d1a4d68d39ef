#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "emulator/player_image.h"
#include "emulator/player_play.h"
#include "emulator/player_screen.h"
#include "emulator/ride_watch.h"
#include "recorder.h"
#include "support/gif_read.h"
#include "support/run.h"
#include "support/why.h"

namespace {
using recorder::Picture;
using Screen = std::vector<Byte>;
constexpr long frame_cycles = default_machine.frame_cycles();
constexpr Byte backdrop = 1;  // black, as vdp_init sets it

// A ride with a cut: a first picture, three small changes, a whole new picture, two small changes.
struct Ride {
  static constexpr std::size_t cut = 4;
  std::vector<Picture> pictures;
  std::vector<Byte> stream;
};

Ride ride_with_a_cut() {
  Ride ride;
  std::mt19937 random(5);
  recorder::StreamRecorder stream;
  Picture picture = recorder::random_picture(random);
  for (std::size_t n = 0; n < 7; ++n) {
    if (n > 0) picture = n == Ride::cut ? recorder::random_picture(random) : recorder::changed_picture(picture, 12, random);
    stream.add(picture);
    ride.pictures.push_back(picture);
  }
  ride.stream = stream.stream();
  return ride;
}

// The ride played, the screens seen at its frame interrupts and the GIF made of them, read back.
struct Watched {
  PlayerRun run;
  std::vector<Screen> screens;
  GifMovie movie;
  std::vector<std::size_t> waited_for;  // the GIF frame of the interrupt each played frame started on
};

Watched watch(const Ride& ride, bool display_on) {
  TempDir dir;
  Watched w;
  WatchOptions options;
  options.gif = dir.path() + "/ride.gif";
  RideWatch gif(options);
  const std::size_t none_played = 0;  // no --screen: the GIF needs no count
  const auto make_gif = gif.observer(none_played);
  const Z80Image host = host_for(default_machine, display_on);
  const Result<void> played = play_stream(ride.stream, default_machine, host, w.run, [&](const PlayerMachine& m) {
    w.screens.push_back(vdp_screen_shown(m.vram(), m.vdp_registers()));
    make_gif(m);
  });
  EXPECT_EQ(why(played), "");
  EXPECT_EQ(why(gif.write()), "");
  if (auto movie = read_gif(options.gif)) w.movie = *movie;
  // Each frame waits for the interrupt after the last one's end: the interrupts it spanned come between.
  std::size_t at = 0;
  for (const PlayedFrame& f : w.run.frames) {
    w.waited_for.push_back(at);
    at += 1 + static_cast<std::size_t>(f.done / frame_cycles);
  }
  w.waited_for.push_back(at);  // the one after the last frame, which shows it
  return w;
}

// Where a played picture shows on the screen: colour 0 is transparent and shows the backdrop.
Picture shown(Picture p) {
  std::ranges::replace(p, Byte{0}, backdrop);
  return p;
}

bool black(const Screen& s) { return std::ranges::all_of(s, [](Byte b) { return b == backdrop; }); }

// The GIF holds the screen at every frame interrupt from the first frame's on: the pictures between the frames,
// and black while the display is off for the long frames the player reports as blank; after such a frame the
// player waits for one more interrupt with the display on, which shows the new picture.
TEST(Watch, GifShowsEveryFrameInterruptBlackWhileFramesPlayBlank) {
  const Ride ride = ride_with_a_cut();
  const Watched w = watch(ride, false);
  ASSERT_EQ(w.run.frames.size(), ride.pictures.size());
  ASSERT_EQ(w.movie.frames.size(), w.waited_for.back() + 1);
  ASSERT_EQ(w.movie.frames, w.screens);
  EXPECT_TRUE(std::ranges::all_of(w.movie.delays, [](int d) { return d == 2; }));

  EXPECT_TRUE(black(w.movie.frames[0])) << "VRAM cleared";
  for (std::size_t n = 0; n < ride.pictures.size(); ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    EXPECT_EQ(w.run.frames[n].blank, n == 0 || n == Ride::cut);
    const std::size_t shows = w.waited_for[n + 1];
    EXPECT_TRUE(picture_area(w.movie.frames[shows]) == shown(ride.pictures[n]));
    const bool blank = w.run.frames[n].blank;
    for (std::size_t k = w.waited_for[n] + 1; k + (blank ? 1 : 0) < shows; ++k) {
      EXPECT_TRUE(black(w.movie.frames[k])) << "at " << k;
    }
    if (blank) {
      EXPECT_TRUE(picture_area(w.movie.frames[shows - 1]) == shown(ride.pictures[n]));
    }
    EXPECT_EQ(shows - w.waited_for[n] > 1, blank) << "only blank frames outlast a display frame";
  }
}

// Played with the display on, the long frames overrun and the screens at the interrupts they span are torn: part
// old picture, part new, neither black.
TEST(Watch, GifShowsTheTornPicturesOfFramesThatOverrun) {
  const Ride ride = ride_with_a_cut();
  const Watched w = watch(ride, true);
  ASSERT_EQ(w.run.frames.size(), ride.pictures.size());
  ASSERT_EQ(w.movie.frames.size(), w.waited_for.back() + 1);
  ASSERT_EQ(w.movie.frames, w.screens);
  int torn = 0;
  for (std::size_t n = 0; n < ride.pictures.size(); ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    EXPECT_FALSE(w.run.frames[n].blank);
    EXPECT_EQ(w.run.frames[n].overrun, n == 0 || n == Ride::cut);
    const Picture before = n == 0 ? picture_area(w.movie.frames[0]) : shown(ride.pictures[n - 1]);
    const std::size_t shows = w.waited_for[n + 1];
    EXPECT_TRUE(picture_area(w.movie.frames[shows]) == shown(ride.pictures[n]));
    for (std::size_t k = w.waited_for[n] + 1; k < shows; ++k, ++torn) {
      const Picture half = picture_area(w.movie.frames[k]);
      EXPECT_TRUE(half != before && half != shown(ride.pictures[n]) && !black(w.movie.frames[k])) << "at " << k;
    }
  }
  EXPECT_GE(torn, 2) << "each long frame spans at least one interrupt";
}
}  // namespace
