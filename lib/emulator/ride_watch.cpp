/*
 * Collects up to three pictures from the screens an emulated machine shows: an animation, a
 * contact sheet and a single screen. The observer passes each frame interrupt to see, which
 * decodes the screen once and shares it among them. Failures met on the way are kept as text, and
 * write reports them once the run is over.
 */
#include "emulator/ride_watch.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "chip/palette.h"
#include "emulator/player_screen.h"
#include "image/png.h"

RideWatch::RideWatch(const WatchOptions& options) : options_(options) {
  if (!options_.gif.empty()) gif_.emplace(options_.scale);
  if (!options_.sheet.empty()) sheet_.emplace(options_.scale);
}

// The observer holds this object and played by reference, so both must outlive it; see thus gets
// the count as it stands at each call.
PlayerMachine::FrameEndObserver RideWatch::observer(const std::size_t& played) {
  if (!gif_ && !sheet_ && options_.screen.empty()) return {};
  return [this, &played](const PlayerMachine& m) { see(m, played); };
}

namespace {
// The screen, top line first, as a bitmap in the VDP's palette.
Bitmap screen_bitmap(const std::vector<Byte>& screen) {
  Bitmap b(screen_width, screen_height, 8);
  palette4(b);
  for (int y = 0; y < screen_height; ++y) {
    std::copy_n(&screen[static_cast<std::size_t>(y) * screen_width], screen_width, b.row(screen_height - 1 - y));
  }
  return b;
}

// screens: how many, or "the ride's" when they are counted as they come.
std::string too_many_screens(const std::string& screens, int scale) {
  return "--sheet: " + screens + " screens would pass the " +
         std::to_string(ContactSheet::largest_screens(scale)) + " a sheet holds at scale " + std::to_string(scale) +
         " (" + std::to_string(ContactSheet::largest_pixels) + " pixels); a larger --every takes fewer";
}
}  // namespace

Result<void> RideWatch::fits(std::size_t frames) const {
  if (!sheet_) return {};
  // Rounds up, because the first display frame is always taken: 101 frames with every = 50 give 3
  // screens, at 0, 50 and 100. An unknown length of 0 gives 0 and passes, which leaves the limit
  // to see.
  const long screens = (static_cast<long>(frames) + options_.every - 1) / options_.every;
  if (screens <= ContactSheet::largest_screens(options_.scale)) return {};
  return Failure{too_many_screens(std::to_string(screens), options_.scale)};
}

void RideWatch::see(const PlayerMachine& m, std::size_t played) {
  const std::vector<Byte> screen = vdp_screen_shown(m.vram(), m.vdp_registers());
  // With played frames done the player has come for record played + 1.
  if (!options_.screen.empty() && screen_.empty() && static_cast<long>(played) + 1 >= options_.screen_after) {
    screen_ = screen;
  }
  // After the first failure no more screens are added, so error_ keeps the original reason.
  if (gif_ && error_.empty()) {
    if (const Result<void> added = gif_->add(screen); !added.ok()) error_ = added.message();
  }
  // The frame test comes first, so add runs only on every Nth display frame, counted from 0.
  if (sheet_ && frame_ % options_.every == 0 && !sheet_->add(screen, frame_) && sheet_error_.empty()) {
    sheet_error_ = too_many_screens("the ride's", options_.scale);
  }
  ++frame_;
}

// Goes animation, single screen, sheet, and returns at the first failure: files written before it
// stay, later ones are not begun.
Result<void> RideWatch::write() {
  if (gif_) {
    if (error_.empty()) {
      const Result<std::vector<Byte>> file = gif_->finish();
      const Result<void> written = file.ok() ? write_output_file(options_.gif, *file) : file.failure();
      if (!written.ok()) error_ = written.message();
    }
    if (!error_.empty()) return Failure{"can't write " + options_.gif + ": " + error_};
  }
  // A sheet that filled up is reported before the single screen is written.
  if (!sheet_error_.empty()) return Failure{sheet_error_};
  if (!options_.screen.empty()) {
    if (screen_.empty()) {
      return Failure{"--screen: the player never came for record " + std::to_string(options_.screen_after)};
    }
    if (const Result<void> written = write_png(screen_bitmap(screen_), options_.screen); !written.ok()) {
      return Failure{"can't write " + options_.screen + ": " + written.message()};
    }
  }
  if (sheet_) {
    if (const Result<void> written = write_png(sheet_->bitmap(), options_.sheet); !written.ok()) {
      return Failure{"can't write " + options_.sheet + ": " + written.message()};
    }
  }
  return {};
}
