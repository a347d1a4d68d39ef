#include "compiler/check/behind_watch.h"

#include <algorithm>

#include "compiler/check/player_screen.h"

void BehindWatch::see(const PlayerMachine& m) {
  if (!error_.empty()) return;
  if (picture_.empty()) {
    fill_solid_patterns(vram_);
    picture_ = picture_in_vram(vram_);
  }
  const std::size_t played = std::min(played_.size(), exact_.size());
  if (applied_ < played) {
    for (; applied_ < played; ++applied_) {
      FrameCheck check;
      if (!check_frame(exact_[applied_], vram_, target_, check, error_)) {
        error_ = "exact " + frame_name(applied_) + ": " + error_;
        return;
      }
    }
    picture_ = picture_in_vram(vram_);
  }
  const std::vector<Byte> shown = picture_area(vdp_screen(m.vram(), m.vdp_registers()));
  long behind = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) behind += shown[i] != picture_[i];
  displays_.push_back({static_cast<long>(played_.size()), behind});
}

std::string BehindWatch::line(std::size_t n, const Display& d) {
  return "display=" + std::to_string(n + 1) + " played=" + std::to_string(d.frames_played) +
         " behind=" + std::to_string(d.behind);
}

std::string BehindWatch::summary() const {
  long frames = 0, most = 0, run = 0, longest = 0;
  for (const Display& d : displays_) {
    run = d.behind > 0 ? run + 1 : 0;
    frames += d.behind > 0;
    most = std::max(most, d.behind);
    longest = std::max(longest, run);
  }
  return " behind=" + std::to_string(frames) + " most_behind=" + std::to_string(most) +
         " longest_behind=" + std::to_string(longest);
}
