#pragma once
#include <string>

#include "compiler/vdp/vdp_chip.h"

// When the frame's code may write what, in cycles counted from the VDP's frame interrupt.
struct VdpTimings {
  int t_fast;  // up to here the VDP draws nothing and takes writes back to back
  int t_safe;  // up to here no colour byte can be late
  int t_scan;  // cycles per scan line
};

// Integer arithmetic, truncating, as the player's figures were worked out.
constexpr VdpTimings vdp_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans) {
  const int t_refresh = cpu_speed / refresh_rate;  // cycles per frame
  return {fast_scans * t_refresh / total_scans, safe_scans * t_refresh / total_scans, t_refresh / total_scans};
}

// The player enters a frame's code at most this many cycles after the frame interrupt: up to 3 while HALT ends
// its 4-cycle pass, 13 to take the interrupt, 20 for the jumps at 0038h and in the player's jump table, 42 in
// frame_irq and 8 for the jump into the code. Frames compiled for a later entry than the real one only keep more
// margin.
inline constexpr int player_entry_latency = 86;

// Frames may be compiled for code entered up to this long after the interrupt: a third of the fast time, far more
// than any player needs.
inline constexpr int largest_entry_latency = 10000;

// What a frame's trace line and its check say of its timing: " BLANK" for a frame meant to be played with the
// display off (Machine::plays_blank), else " WARNING" when colour bytes came after the safe time and
// " ERROR" when some came after their deadlines.
std::string frame_timing_flags(bool blank, bool warning, bool error);
