#include "emulator/ride_watch.h"

#include "base/atomic_file.h"
#include "emulator/player_screen.h"
#include "image/png.h"

RideWatch::RideWatch(const WatchOptions& options) : options_(options) {
  if (!options_.gif.empty()) gif_.emplace(options_.scale);
  if (!options_.sheet.empty()) sheet_.emplace(options_.scale);
}

PlayerMachine::FrameEndObserver RideWatch::observer() {
  if (!gif_ && !sheet_) return {};
  return [this](const PlayerMachine& m) { see(m); };
}

namespace {
// screens: how many, or "the ride's" when they are counted as they come.
std::string too_many_screens(const std::string& screens, int scale) {
  return "--sheet: " + screens + " screens would pass the " +
         std::to_string(ContactSheet::largest_screens(scale)) + " a sheet holds at scale " + std::to_string(scale) +
         " (" + std::to_string(ContactSheet::largest_pixels) + " pixels); a larger --every takes fewer";
}
}  // namespace

bool RideWatch::fits(std::size_t frames, std::string& error) const {
  if (!sheet_) return true;
  const long screens = (static_cast<long>(frames) + options_.every - 1) / options_.every;
  if (screens <= ContactSheet::largest_screens(options_.scale)) return true;
  error = too_many_screens(std::to_string(screens), options_.scale);
  return false;
}

void RideWatch::see(const PlayerMachine& m) {
  const std::vector<Byte> screen = vdp_screen_shown(m.vram(), m.vdp_registers());
  if (gif_ && error_.empty()) gif_->add(screen, error_);
  if (sheet_ && frame_ % options_.every == 0 && !sheet_->add(screen, frame_) && sheet_error_.empty()) {
    sheet_error_ = too_many_screens("the ride's", options_.scale);
  }
  ++frame_;
}

bool RideWatch::write(std::string& error) {
  if (gif_) {
    std::vector<Byte> file;
    if (error_.empty() && gif_->finish(file, error_)) {
      const Result<void> written = write_output_file(options_.gif, file);
      if (!written.ok()) error_ = written.message();
    }
    if (!error_.empty()) {
      error = "can't write " + options_.gif + ": " + error_;
      return false;
    }
  }
  if (!sheet_error_.empty()) {
    error = sheet_error_;
    return false;
  }
  if (sheet_) {
    if (const Result<void> written = write_png(sheet_->bitmap(), options_.sheet); !written.ok()) {
      error = "can't write " + options_.sheet + ": " + written.message();
      return false;
    }
  }
  return true;
}
