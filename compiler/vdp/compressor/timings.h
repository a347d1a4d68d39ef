#pragma once

// When the frame's code may write what, in cycles counted from its entry at the VDP's frame interrupt.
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

// While the VDP draws, it needs 8 microseconds between two VRAM writes: 32 cycles at 4 MHz.
inline constexpr int vdp_write_spacing = 32;

inline VdpTimings target_timings() {
  return vdp_timings(target_cpu_speed, target_refresh_rate, target_fast_scans, target_safe_scans, target_total_scans);
}
