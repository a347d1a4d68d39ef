/*
 * Turns the compressor's counters into one line of report text, long or short, and prints it to
 * standard output. Nothing here changes the compressor's state.
 */
#include <cstdio>
#include <string>

#include "compressor/vdp_compressor.h"

namespace {
std::string timing_flags(bool warning, bool error) {
  // The flags are independent: a frame with both reads ",WARNING,ERROR". Only colour writes raise
  // them, so names or patterns written late leave no trace here.
  return std::string(warning ? ",WARNING" : "") + (error ? ",ERROR" : "");
}

// The report keeps a count of steps back, which this compressor never takes.
constexpr int n_stepback = 0;
}  // namespace

std::string VdpCompressor::stats_text() const {
  const auto n = [](int v) { return std::to_string(v); };
  const LoadCounts& l = load_counts();
  const TableCounts& t = table_counts_;
  // Includes the 4 header bytes that code() starts with.
  const int n_opcodes = static_cast<int>(code().size());
  const int n_data = emitter_.n_data();
  return "stepback=" + n(n_stepback) + " lit(null=" + n(l.n_lit_null) + ",4=" + n(l.n_lit_4) + ") pat(same=" +
         n(t.n_pat_same) + ",rep=" + n(t.n_pat_rep) + ",seq=" + n(t.n_pat_seq) + ",lit=" + n(t.n_pat_lit) +
         ") data(solid=" + n(t.n_solid) + ",same=" + n(t.n_same) + ",rep=" + n(t.n_rep) + ",lit=" + n(t.n_lit) +
         ") out(c=" + n(n_opcodes) + ",d=" + n(n_data) + ",c+d=" + n(n_opcodes + n_data) + ",T=" + n(n_cycles()) +
         timing_flags(timing_warning_, timing_error_) + ")\n";
}

std::string VdpCompressor::stats_summary_text() const {
  // T is the full cycle count, so past 65535 it exceeds what the frame's header says.
  return "out(c+d=" + std::to_string(get_compressed_data_length()) + ",T=" + std::to_string(n_cycles()) +
         timing_flags(timing_warning_, timing_error_) + ")\n";
}

// fputs adds no newline; the text brings its own.
void VdpCompressor::stats() const { std::fputs(stats_text().c_str(), stdout); }
void VdpCompressor::stats_summary() const { std::fputs(stats_summary_text().c_str(), stdout); }
