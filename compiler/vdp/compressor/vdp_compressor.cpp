/*
 * Collects a frame's code and data in two buffers while counting bytes and cycles. The emit calls
 * append to code behind 4 bytes kept for the header, and emitdata appends to data; finish then
 * joins the two and fills in the header. It must come last, since a later emit would overwrite the
 * joined data.
 */
#include "compiler/vdp/compressor/vdp_compressor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler/vdp/compressor/z80_ops.h"

namespace {
[[noreturn]] void size_limit_exceeded() {
  std::fputs("velmora: compressed video exceeds allowable size limit\n", stderr);
  std::exit(2);
}
}  // namespace

VdpCompressor::VdpCompressor()
    : n_stepback(0),
      n_lit_null(0),
      n_lit_4(0),
      n_pat_same(0),
      n_pat_rep(0),
      n_pat_seq(0),
      n_pat_lit(0),
      n_solid(0),
      n_same(0),
      n_rep(0),
      n_lit(0),
      t_fast(0),
      t_safe(0),
      t_scan(0),
      reg_a(0),
      reg_a_p(0),
      n_opcodes_delay(0),
      n_cycles_delay_reqd(0),
      n_cycles_delay_actual(0),
      n_opcodes(vc_header_bytes),
      n_data(0),
      n_cycles(0),
      timing_warning(false),
      timing_error(false) {
  // The buffers are left uninitialised: only their used fronts are ever read.
  set_timings(machine_.cpu_hz, machine_.refresh_hz, machine_.free_lines, machine_.free_lines, machine_.total_lines);
}

// set_machine leaves the timings as they were, so this or set_timings must follow it for new
// limits to apply.
void VdpCompressor::set_machine_timings() { use_timings(machine_.timings()); }

void VdpCompressor::set_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans) {
  use_timings(vdp_timings(cpu_speed, refresh_rate, fast_scans, safe_scans, total_scans));
}

void VdpCompressor::use_timings(const VdpTimings& t) {
  t_fast = t.t_fast;
  t_safe = t.t_safe;
  t_scan = t.t_scan;
}

void VdpCompressor::emit(Byte op, int cycles) {
  if (n_opcodes + 1 > vc_code_limit) size_limit_exceeded();
  code[n_opcodes++] = op;
  // For a loop body the caller passes the cycles of all its passes, though the byte is stored
  // once.
  n_cycles += cycles;
  // A delay before this byte is no longer the last code, so a load may not take its place.
  n_opcodes_delay = n_cycles_delay_reqd = n_cycles_delay_actual = 0;
}

void VdpCompressor::emit(Byte op1, Byte op2, int cycles) {
  if (n_opcodes + 2 > vc_code_limit) size_limit_exceeded();
  code[n_opcodes++] = op1;
  code[n_opcodes++] = op2;
  n_cycles += cycles;
  n_opcodes_delay = n_cycles_delay_reqd = n_cycles_delay_actual = 0;
}

void VdpCompressor::emit(const z80::Insn& insn) {
  if (insn.size == 1) {
    emit(insn.op1, insn.cycles);
  } else {
    emit(insn.op1, insn.op2, insn.cycles);
  }
}

void VdpCompressor::emitdata(Byte b) {
  if (n_data + 1 > vc_data_limit) size_limit_exceeded();
  data[n_data++] = b;
}

void VdpCompressor::finish() {
  emit(z80::ret);
  // A warning is enough here: code has room for 60,000 bytes, the limits of code and data
  // together.
  if (n_opcodes + n_data > vc_code_limit) {
    std::fputs("velmora: compressed video exceeds allowable size limit\n", stderr);
  }
  const int cycles = std::min(n_cycles, largest_header_cycles);
  // Low byte first: a length of 1,300 is stored as 20, 5. It leaves out the data, so it is also
  // the offset where the data starts.
  code[0] = static_cast<Byte>(n_opcodes & 0xFF);
  code[1] = static_cast<Byte>(n_opcodes >> 8);
  code[2] = static_cast<Byte>(cycles & 0xFF);
  code[3] = static_cast<Byte>(cycles >> 8);
  std::memcpy(code.data() + n_opcodes, data.data(), static_cast<std::size_t>(n_data));
}
