#pragma once
#include <optional>
#include <string>

#include "emulator/contact_sheet.h"
#include "emulator/player_gif.h"
#include "emulator/player_machine.h"

// The pictures of a ride that velmora-check --player makes from the screen at every frame interrupt.
struct WatchOptions {
  std::string gif;    // the animation; empty: none
  std::string sheet;  // every Nth screen side by side; empty: none
  int scale = 1;
  int every = 50;     // display frames between the sheet's screens: one a second
  std::string screen;     // the screen at one moment; empty: none
  long screen_after = 1;  // that moment: the first frame interrupt after the player came for this record
};

class RideWatch {
 public:
  explicit RideWatch(const WatchOptions& options);

  // Whether the sheet can hold a ride of frames records (0: not known), which take a display frame each at the
  // least; fails, with a reason, when it would pass its size.
  Result<void> fits(std::size_t frames) const;
  // Sees the screen at each frame interrupt, played the frames played by then; nothing when no picture is asked
  // for.
  PlayerMachine::FrameEndObserver observer(const std::size_t& played);
  // Writes the pictures asked for, each whole or not at all. Fails, with a reason, on the first that fails.
  Result<void> write();

 private:
  void see(const PlayerMachine& m, std::size_t played);

  WatchOptions options_;
  std::optional<ScreenGif> gif_;
  std::optional<ContactSheet> sheet_;
  long frame_ = 0;     // display frames seen
  std::string error_;        // the first failure of the animation while seeing them
  std::string sheet_error_;  // the sheet filled up
  std::vector<Byte> screen_;  // the moment's screen, once seen
};
