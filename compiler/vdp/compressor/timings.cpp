/*
 * Works out a frame's time limits and words its timing flags; at 3,579,545 Hz, 60 frames and 262
 * lines, 70 lines last 15,939 cycles.
 */
#include "compiler/vdp/compressor/timings.h"

VdpTimings vdp_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans) {
  const int t_refresh = cpu_speed / refresh_rate;  // cycles per frame
  return {fast_scans * t_refresh / total_scans, safe_scans * t_refresh / total_scans, t_refresh / total_scans};
}

std::string frame_timing_flags(bool blank, bool warning, bool error) {
  if (blank) return " BLANK";
  return std::string(warning ? " WARNING" : "") + (error ? " ERROR" : "");
}
