#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emulator/player_play.h"
#include "render/bitmap.h"

// What the frames of a ride did as they were played, counted frame by frame.
struct PlayTally {
  long frames = 0;
  long blanks = 0;
  long overruns = 0;
  long crowded = 0;  // frames with writes less than the VDP's spacing apart while it draws
  long late = 0;     // colour writes after their deadline
  long late_after_drawn = 0;  // of them, those of rows written whole after the VDP drew them
  std::optional<std::pair<long, long>> latency;  // the entry latency of the frames played on the frame interrupt

  void add(const PlayedFrame& frame);
  long late_shown(bool fit) const { return late - (fit ? late_after_drawn : 0); }  // as WriteTiming::late_shown
};

// A recorded stream played by the example program and the player in emulation, and judged.
struct PlayerCheck {
  PlayerRun run;
  PlayTally tally;
  std::vector<Byte> picture;          // what the screen shows in the picture's place after the last frame
  std::vector<Byte> expected;         // what the frames leave there when run one after another without the player
  std::vector<std::string> problems;  // why the stream did not play right; empty when it did

  bool clean() const { return problems.empty(); }
};

// Plays the frames with play, which runs them on the target and lets each be judged as it is played: the tally,
// the problems of each frame, and the final picture against the one the frames leave when run alone. played sees
// each frame (numbered from 0) as it has been played. Fails as play does, or at a frame that does not run alone.
using PlayRun = std::function<Result<void>(PlayerRun& run, const FramePlayed& judge)>;
Result<void> check_played(const Machine& target, const PlayRun& play, PlayerCheck& check,
                          const std::function<void(std::size_t n, const PlayedFrame&)>& played);

// Plays the stream from reader with the example program: frames whose header says 65535 cycles with the display
// off, or, with display_on, every frame on the frame interrupt; played sees each frame (numbered from 0) as it
// has been played. Fails, with a reason, when the stream is broken or unreadable or a frame can't be played.
// watch sees the machine at the frame interrupts of the ride (play_records).
Result<void> check_player(StreamReader& reader, const Machine& target, bool display_on, PlayerCheck& check,
                          const std::function<void(std::size_t n, const PlayedFrame&)>& played,
                          const PlayerMachine::FrameEndObserver& watch = {});

// "frame=" n + 1 (numbered from 1, as the trace numbers them), when its code started and how long it took
// against its header, when the program was back for the next record, the smallest gap between writes while the
// VDP draws, the crowded and the late writes (counted from the frame interrupt; late by --fit's rules with fit),
// " BLANK" when the display was off as it played, and " OVERRUN" when the display was on and the next frame
// interrupt came before the code returned.
std::string played_frame_line(std::size_t n, const PlayedFrame& frame, bool fit = false);

// "frames=" played, "blank=" frames played with the display off, "overruns=", "crowded=" frames with writes less
// than 32 cycles apart while the VDP draws, "late=" colour writes (by --fit's rules with fit), the start-up
// cycles, the most stack used, the entry latency of the frames played on the interrupt, then measures (what the
// viewer saw, when measured) and whether the picture matches.
std::string player_summary(const PlayerCheck& check, const std::string& measures = "", bool fit = false);
