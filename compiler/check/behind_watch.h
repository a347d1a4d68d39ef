#pragma once
#include <span>
#include <string>
#include <vector>

#include "compiler/check/player_play.h"

// How far what the screen shows lags behind the frames' exact pictures, display frame by display frame: the picture
// pixels that differ. The exact picture after n frames is VRAM after n exact frames run one after another from the
// player's set-up; for a stream of the default mode these are its own frames, for a --fit stream the same ride
// recorded in the default mode.
class BehindWatch {
 public:
  // played: the frames the player has played so far; at a frame interrupt their number says which exact picture
  // the screen should show.
  BehindWatch(std::vector<std::span<const Byte>> exact, const Machine& target, const std::vector<PlayedFrame>& played)
      : exact_(std::move(exact)), target_(target), played_(played) {}

  // Sees the screen at a frame interrupt.
  void see(const PlayerMachine& m);

  struct Display {
    long frames_played;
    long behind;  // picture pixels shown differently from the exact picture
  };
  const std::vector<Display>& displays() const { return displays_; }
  // Empty, or why an exact frame could not be run.
  const std::string& error() const { return error_; }

  // "display=" n + 1 " played=" frames played " behind=" pixels.
  static std::string line(std::size_t n, const Display& d);
  // " behind=" display frames behind, " most_behind=" pixels at the most, " longest_behind=" display frames
  // behind in a row.
  std::string summary() const;

 private:
  std::vector<std::span<const Byte>> exact_;
  Machine target_;
  const std::vector<PlayedFrame>& played_;
  Vram vram_{};
  std::size_t applied_ = 0;  // exact frames run on vram_
  std::vector<Byte> picture_;
  std::vector<Display> displays_;
  std::string error_;
};
