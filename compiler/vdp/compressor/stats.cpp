/*
 * Turns the compressor's counters into one line of text, full or short, and prints it to standard
 * output.
 */
#include <cstdio>
#include <string>

#include "compiler/vdp/compressor/vdp_compressor.h"

namespace {
// Each flag brings its own comma, so it can follow the T value directly: both set give
// ",WARNING,ERROR".
std::string timing_flags(bool warning, bool error) {
  return std::string(warning ? ",WARNING" : "") + (error ? ",ERROR" : "");
}
}  // namespace

// The c figure includes the 4 header bytes, and T is the full count, not the capped one that
// finish writes in the header.
std::string VdpCompressor::stats_text() const {
  const auto n = [](int v) { return std::to_string(v); };
  return "stepback=" + n(n_stepback) + " lit(null=" + n(n_lit_null) + ",4=" + n(n_lit_4) + ") pat(same=" +
         n(n_pat_same) + ",rep=" + n(n_pat_rep) + ",seq=" + n(n_pat_seq) + ",lit=" + n(n_pat_lit) +
         ") data(solid=" + n(n_solid) + ",same=" + n(n_same) + ",rep=" + n(n_rep) + ",lit=" + n(n_lit) +
         ") out(c=" + n(n_opcodes) + ",d=" + n(n_data) + ",c+d=" + n(n_opcodes + n_data) + ",T=" + n(n_cycles) +
         timing_flags(timing_warning, timing_error) + ")\n";
}

std::string VdpCompressor::stats_summary_text() const {
  return "out(c+d=" + std::to_string(n_opcodes + n_data) + ",T=" + std::to_string(n_cycles) +
         timing_flags(timing_warning, timing_error) + ")\n";
}

void VdpCompressor::stats() const { std::fputs(stats_text().c_str(), stdout); }
void VdpCompressor::stats_summary() const { std::fputs(stats_summary_text().c_str(), stdout); }
