/*
 * Measures, at a frame interrupt, how many picture pixels the screen shows otherwise than the
 * exact frames would leave them. The frames run in order on a private VRAM, which see brings up to
 * the number played before it compares; finish runs those left over and requires the input to end
 * there. The first failure stays in error_ and stops later comparisons.
 */
#include "compiler/check/behind_watch.h"

#include <algorithm>

#include "compiler/check/player_screen.h"

// applied_ counts only frames that ran, so a later call carries on from there, and a count already
// reached reads nothing.
bool BehindWatch::apply(std::size_t count) {
  for (; applied_ < count; ++applied_) {
    const StreamReader::Next next = exact_.next(error_);
    if (next != StreamReader::Next::frame) {
      if (next == StreamReader::Next::end) error_ = "holds only " + std::to_string(applied_) + " frames";
      return false;
    }
    FrameCheck check;
    if (!check_frame(exact_.frame(), vram_, target_, check, error_)) {
      error_ = frame_name(applied_) + ": " + error_;
      return false;
    }
  }
  return true;
}

void BehindWatch::see(const PlayerMachine& m) {
  if (!error_.empty()) return;
  if (picture_.empty()) {
    fill_solid_patterns(vram_);
    blank_picture_names(vram_);
    picture_ = picture_in_vram(vram_);
  }
  if (applied_ < played_) {
    if (!apply(played_)) return;
    picture_ = picture_in_vram(vram_);
  }
  const std::vector<Byte> shown = picture_area(vdp_screen(m.vram(), m.vdp_registers()));
  long behind = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) behind += shown[i] != picture_[i];
  displays_.push_back({static_cast<long>(played_), behind});
}

bool BehindWatch::finish(std::size_t played) {
  if (!error_.empty() || !apply(played)) return false;
  std::string ignored;
  if (exact_.next(ignored) != StreamReader::Next::end) {
    error_ = "holds more frames than the " + std::to_string(played) + " played";
    return false;
  }
  return true;
}

std::string BehindWatch::line(std::size_t n, const Display& d) {
  return "display=" + std::to_string(n + 1) + " played=" + std::to_string(d.frames_played) +
         " behind=" + std::to_string(d.behind);
}

std::string BehindWatch::summary() const {
  long frames = 0, most = 0, run = 0, longest = 0;
  for (const Display& d : displays_) {
    // Displays with behind 0, 5, 3, 0, 2 give frames 3, most 5 and longest 2, since a display
    // without differences ends the run.
    run = d.behind > 0 ? run + 1 : 0;
    frames += d.behind > 0;
    most = std::max(most, d.behind);
    longest = std::max(longest, run);
  }
  return " behind=" + std::to_string(frames) + " most_behind=" + std::to_string(most) +
         " longest_behind=" + std::to_string(longest);
}
