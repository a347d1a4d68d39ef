#pragma once
#include <span>
#include <string>
#include <vector>

#include "emulator/player_play.h"
#include "emulator/stream_reader.h"

// How far what the screen shows lags behind the frames' exact pictures, display frame by display frame: the picture
// pixels that differ. The exact picture after n frames is VRAM after n exact frames run one after another from the
// player's set-up; for a stream of the default mode these are its own frames, for a --fit stream the same ride
// recorded in the default mode.
class BehindWatch {
 public:
  // exact: the exact frames, read as they are needed; played: how many frames the player has played so far, whose
  // number at a frame interrupt says which exact picture the screen should show.
  BehindWatch(StreamReader& exact, const Machine& target, const std::size_t& played)
      : exact_(exact), target_(target), played_(played) {}

  // Sees the screen at a frame interrupt.
  void see(const PlayerMachine& m);
  // After the ride: fails, saying why, when the exact frames could not be run or are not as many as played.
  Result<void> finish(std::size_t played);

  struct Display {
    long frames_played;
    long behind;  // picture pixels shown differently from the exact picture
  };
  const std::vector<Display>& displays() const { return displays_; }

  // "display=" n + 1 " played=" frames played " behind=" pixels.
  static std::string line(std::size_t n, const Display& d);
  // " behind=" display frames behind, " most_behind=" pixels at the most, " longest_behind=" display frames
  // behind in a row.
  std::string summary() const;

 private:
  // Runs exact frames on vram_ until count have run; false, with error_, when it can't.
  bool apply(std::size_t count);

  StreamReader& exact_;
  Machine target_;
  const std::size_t& played_;
  Vram vram_{};
  std::size_t applied_ = 0;  // exact frames run on vram_
  std::vector<Byte> picture_;
  std::vector<Display> displays_;
  std::string error_;  // why an exact frame could not be run; empty while they could
};
