/*
 * Measures, at each frame interrupt, how many picture pixels on the emulated screen differ from
 * the exact picture for the frames played so far. It keeps its own VRAM and runs the exact frames
 * on it just far enough to catch up with the player's count, which it sees through a reference.
 * The first error stays in error_, stops further measuring and is handed out by finish, which also
 * makes sure that the exact stream ends where the ride did.
 */
#include "behind_watch.h"

#include <algorithm>

#include "emulator/player_screen.h"

bool BehindWatch::apply(std::size_t count) {
  // applied_ persists between calls, so the stream is read forwards once: with 3 frames applied
  // and a count of 5, frames 3 and 4 run. If the stream ends first, applied_ is the number it
  // held.
  for (; applied_ < count; ++applied_) {
    const Result<StreamReader::Next> next = exact_.next();
    if (!next.ok() || *next == StreamReader::Next::end) {
      error_ = next.ok() ? "holds only " + std::to_string(applied_) + " frames" : next.message();
      return false;
    }
    FrameCheck check;
    if (const Result<void> checked = check_frame(exact_.frame(), vram_, target_, check); !checked.ok()) {
      error_ = frame_name(applied_) + ": " + checked.message();
      return false;
    }
  }
  return true;
}

void BehindWatch::see(const PlayerMachine& m) {
  if (!error_.empty()) return;
  // An empty picture_ marks the first call. The set-up has to be in VRAM before a frame runs on
  // it, and its picture is what the screen is compared with while no frame has been played.
  if (picture_.empty()) {
    fill_solid_patterns(vram_);
    blank_picture_names(vram_);
    picture_ = picture_in_vram(vram_);
  }
  // Several interrupts can pass without a new frame; the cached picture_ then still holds and is
  // not worked out again.
  if (applied_ < played_) {
    if (!apply(played_)) return;
    picture_ = picture_in_vram(vram_);
  }
  const std::vector<Byte> shown = picture_area(vdp_screen(m.vram(), m.vdp_registers()));
  long behind = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) behind += shown[i] != picture_[i];
  displays_.push_back({static_cast<long>(played_), behind});
}

Result<void> BehindWatch::finish(std::size_t played) {
  if (!error_.empty() || !apply(played)) return Failure{error_};
  // One more read tells a stream of the right length from a longer one.
  if (const Result<StreamReader::Next> next = exact_.next(); !next.ok() || *next != StreamReader::Next::end) {
    return Failure{"holds more frames than the " + std::to_string(played) + " played"};
  }
  return {};
}

std::string BehindWatch::line(std::size_t n, const Display& d) {
  return "display=" + std::to_string(n + 1) + " played=" + std::to_string(d.frames_played) +
         " behind=" + std::to_string(d.behind);
}

std::string BehindWatch::summary() const {
  long frames = 0, most = 0, run = 0, longest = 0;
  for (const Display& d : displays_) {
    // Display frames with behind counts 0, 12, 30, 0, 5 give run 0, 1, 2, 0, 1, and so behind=3,
    // most_behind=30 and longest_behind=2.
    run = d.behind > 0 ? run + 1 : 0;
    frames += d.behind > 0;
    most = std::max(most, d.behind);
    longest = std::max(longest, run);
  }
  return " behind=" + std::to_string(frames) + " most_behind=" + std::to_string(most) +
         " longest_behind=" + std::to_string(longest);
}
