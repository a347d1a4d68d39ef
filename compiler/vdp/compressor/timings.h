#pragma once
#include <string>

#include "compiler/vdp/compressor/player_timing.h"
#include "compiler/vdp/vdp_chip.h"

// When the frame's code may write what, in cycles counted from the VDP's frame interrupt.
struct VdpTimings {
  int t_fast;  // up to here the VDP takes writes back to back: it draws nothing, with a margin to spare
  int t_safe;  // up to here no colour byte can be late
  int t_scan;  // cycles per scan line
};

// Integer arithmetic, truncating, as the player's figures were worked out; t_refresh is the cycles of a frame.
constexpr VdpTimings frame_timings(int t_refresh, int fast_scans, int safe_scans, int total_scans) {
  return {fast_scans * t_refresh / total_scans, safe_scans * t_refresh / total_scans, t_refresh / total_scans};
}
constexpr VdpTimings vdp_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans) {
  return frame_timings(cpu_speed / refresh_rate, fast_scans, safe_scans, total_scans);
}

// A colour byte of the picture's character row k (0 to 15, the top half's rows first) is due when the VDP begins
// to draw that row: 8 k lines after the picture's first line.
constexpr int colour_row_deadline(const VdpTimings& t, int picture_row) { return t.t_safe + picture_row * t.t_scan * 8; }
// When the VDP has drawn the last line of that row: a byte of the row written from here on shows from the next
// display frame.
constexpr int row_drawn(const VdpTimings& t, int picture_row) { return colour_row_deadline(t, picture_row + 1); }

// Frames may be compiled for code entered up to this long after the interrupt: a third of the fast time, far more
// than any player needs.
inline constexpr int largest_entry_latency = 10000;

// What a frame's trace line and its check say of its timing: " BLANK" for a frame meant to be played with the
// display off (Machine::plays_blank), else " WARNING" when colour bytes came after the safe time and
// " ERROR" when some came after their deadlines.
std::string frame_timing_flags(bool blank, bool warning, bool error);
