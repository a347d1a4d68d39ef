/*
 * Gathers pictures of the emulated screen, one per call of its observer, into an animated GIF, a
 * sheet of stills or both. The constructor makes a writer for each file name given, see() feeds
 * them during the run, and write() saves them after it.
 */
#include "compiler/check/ride_watch.h"

#include "compiler/check/player_screen.h"
#include "render/atomic_file.h"
#include "render/png.h"

RideWatch::RideWatch(const WatchOptions& options) : options_(options) {
  if (!options_.gif.empty()) gif_.emplace(options_.scale);
  if (!options_.sheet.empty()) sheet_.emplace(options_.scale);
}

PlayerMachine::FrameEndObserver RideWatch::observer() {
  if (!gif_ && !sheet_) return {};
  // The callback holds this object's address, so the object must outlive the run.
  return [this](const PlayerMachine& m) { see(m); };
}

void RideWatch::see(const PlayerMachine& m) {
  const std::vector<Byte> screen = vdp_screen_shown(m.vram(), m.vdp_registers());
  // see() can't return a failure, so error_ keeps the GIF's first one, which stops further adding
  // until write() reports it.
  if (gif_ && error_.empty()) gif_->add(screen, error_);
  if (sheet_ && frame_ % options_.every == 0) sheet_->add(screen, frame_);
  ++frame_;
}

bool RideWatch::write(std::string& error) {
  if (gif_) {
    std::vector<Byte> file;
    if (!error_.empty() || !gif_->finish(file, error_) || !write_output_file(options_.gif, file, error_)) {
      error = "can't write " + options_.gif + ": " + error_;
      return false;
    }
  }
  if (sheet_ && !write_png(sheet_->bitmap(), options_.sheet, error)) {
    error = "can't write " + options_.sheet + ": " + error;
    return false;
  }
  return true;
}
