#include "compressor/vdp_compressor.h"

// Until the owner sets them, the timings leave no room between the fast time and the safe time.
VdpCompressor::VdpCompressor() {
  const Machine& m = machine();
  set_timings(m.cpu_hz, m.refresh_hz, m.free_lines, m.free_lines, m.total_lines);
}

void VdpCompressor::set_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans) {
  emitter_.set_timings(vdp_timings(cpu_speed, refresh_rate, fast_scans, safe_scans, total_scans));
}
