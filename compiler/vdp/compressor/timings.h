#pragma once
#include <string>

// When the frame's code may write what, in cycles counted from the VDP's frame interrupt.
struct VdpTimings {
  int t_fast;  // up to here the VDP draws nothing and takes writes back to back
  int t_safe;  // up to here no colour byte can be late
  int t_scan;  // cycles per scan line
};

// Integer arithmetic, truncating, as the player's figures were worked out.
VdpTimings vdp_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans);

// The target: a 4 MHz Z80 and a 50 Hz VDP of 312 lines. The interrupt comes as the 192 drawn lines end, so the
// next 120 lines are border and blanking, when VRAM takes writes at full speed. The picture starts 64 lines into
// the drawn area, at line 120 + 64 = 184; a colour byte of its character row k is due before line 184 + 8 k.
inline constexpr int target_cpu_speed = 4000000;
inline constexpr int target_refresh_rate = 50;
inline constexpr int target_fast_scans = 120;
inline constexpr int target_safe_scans = 184;
inline constexpr int target_total_scans = 312;

// While the VDP draws, it needs 8 microseconds between two VRAM writes: 32 cycles at 4 MHz. The rule every frame
// keeps, in cycles from the frame interrupt: a data write whose port moment falls at or after t_fast comes at
// least this long after the previous data write's port moment, or the VDP loses it. A colour byte of character
// row k is late when its port moment falls at or after its deadline; the VDP takes it, but the row shows its old
// colours for that one display frame.
inline constexpr int vdp_write_spacing = 32;

// The player enters a frame's code at most this many cycles after the frame interrupt: up to 3 while HALT ends
// its 4-cycle pass, 13 to take the interrupt, 20 for the jumps at 0038h and in the player's jump table, 42 in
// frame_irq and 8 for the jump into the code. Frames compiled for a later entry than the real one only keep more
// margin.
inline constexpr int player_entry_latency = 86;

inline VdpTimings target_timings() {
  return vdp_timings(target_cpu_speed, target_refresh_rate, target_fast_scans, target_safe_scans, target_total_scans);
}

// Frames may be compiled for code entered up to this long after the interrupt: a third of the fast time, far more
// than any player needs.
inline constexpr int largest_entry_latency = 10000;

// A frame's header states its cycles in 16 bits: longer code says 65535.
inline constexpr int largest_header_cycles = 65535;

// What a frame's trace line and its check say of its timing: " BLANK" for a frame meant to be played with the
// display off (its header says 65535 cycles), else " WARNING" when colour bytes came after the safe time and
// " ERROR" when some came after their deadlines.
std::string frame_timing_flags(bool blank, bool warning, bool error);
