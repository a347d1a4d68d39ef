#include <algorithm>

#include "compiler/graphics/byte_lanes.h"
#include "compiler/vdp/compressor/vdp_compressor.h"
#include "compiler/vdp/compressor/z80_ops.h"
#include "compiler/vdp/vdp_chip.h"

namespace {
// Cells named 240 and above show the player's solid patterns; their own pattern bytes are not visible.
constexpr int first_solid_pattern = solid_pattern_base;
// A loop of DJNZ form takes B = 0 as 256 passes.
constexpr int longest_loop = 256;
// Runs of 1 to 6 bytes after the fast time are cheaper written one by one than with a loop.
constexpr int longest_unlooped_run = 6;
// Every data write instruction puts its byte out 3 cycles before it ends, and the soonest of them, OUT (n),A,
// 8 cycles after it starts: this long after a write keeps the next one, whatever it is, spacing cycles away.
constexpr int delay_after_write(int spacing) {
  return spacing - z80::port_write_before_end - z80::port_write_offset(z80::out_to(0));
}
static_assert(delay_after_write(default_machine.write_spacing()) == 21);
// A pass of the counted loop: OUT (C),A; NOP; DEC B; JR NZ taken. It keeps the spacing of the fastest clock.
constexpr int loop_pass = z80::out_c_a.cycles + z80::nop.cycles + z80::dec_b.cycles + z80::jr_taken_cycles;
static_assert(loop_pass == default_machine.write_spacing(), "a loop pass is one write's spacing at 4 MHz");
}  // namespace

int run(const Byte* p, const Byte* p_prev, int n) {
  int len = 1;
  while (len < n && p[len] == p[0] && p_prev[len] != p[len]) ++len;
  return len;
}

int run_0xff(const Byte* p, const Byte* p_prev, int n) { return p[0] == 0xFF ? 1 : run(p, p_prev, n); }

void VdpCompressor::compress_patgen(int w, int h, const Byte* patnam, const Byte* patgen, Byte* patgen_prev,
                                    int patgen_base_addr, int quick) {
  compress_patterns(Table::generator, w, h, patnam, patgen, patgen_prev, patgen_base_addr, quick);
}

void VdpCompressor::compress_patcol(int w, int h, const Byte* patnam, const Byte* patcol, Byte* patcol_prev,
                                    int patcol_base_addr, int quick) {
  compress_patterns(Table::colour, w, h, patnam, patcol, patcol_prev, patcol_base_addr, quick);
}

// The quick pass leaves out the cells shown by solid patterns and, in the generator table, the bytes 0xFF
// (most of them belong to solid rows); the full pass that follows sends whatever is still different.
void VdpCompressor::compress_patterns(Table table, int w, int h, const Byte* patnam, const Byte* p, Byte* p_prev,
                                      int base_addr, int quick) {
  const int n = w * h / 8;
  const bool colours = table == Table::colour;
  int vdp_addr = -1;
  int i = 0;
  while (i < n) {
    if (quick && patnam[i / 8] >= first_solid_pattern) {
      i += 8;
      continue;
    }
    // Most cells are unchanged: a whole cell compares as one word.
    if (i % 8 == 0 && i + 8 <= n && byte_lanes::load(p + i) == byte_lanes::load(p_prev + i)) {
      n_same += 8;
      i += 8;
      continue;
    }
    if (p_prev[i] == p[i]) {
      ++n_same;
      ++i;
      continue;
    }
    if (quick && !colours && p[i] == 0xFF) {
      ++n_solid;
      ++i;
      continue;
    }
    set_vdp_addr(base_addr + i, vdp_addr);
    const int len = colours ? run(p + i, p_prev + i, n - i) : run_0xff(p + i, p_prev + i, n - i);
    if (len >= 2) {
      write_run(table, w, h, p, p_prev, i, len);
    } else {
      ++n_lit;
      const int moment = write_data(z80::outi);
      emitdata(p[i]);
      if (colours) mark_time(data8, (w + 3) / 4 * 4, w, h, i, moment);
      if (moment >= t_fast) z80_delay(delay_after_write(machine_.write_spacing()));
      p_prev[i] = p[i];
    }
    vdp_addr += len;
    i += len;
  }
}

// Sends bytes i to i + len - 1, all equal, from A: back to back while the VDP takes them before t_fast, then 32
// cycles apart.
void VdpCompressor::write_run(Table table, int w, int h, const Byte* p, Byte* p_prev, int i, int len) {
  const auto sent = [&](int k, int moment) {
    ++n_rep;
    p_prev[k] = p[k];
    if (table == Table::colour) mark_time(data8, (w + 3) / 4 * 4, w, h, k, moment);
  };

  z80_ld_a(p[i]);
  const int end = i + len;
  int k = i;
  const z80::Insn out_a = z80::out_to(machine_.data_port);
  for (; k < end && moment_of(out_a) < t_fast; ++k) sent(k, write_data(out_a));
  const int left = end - k;
  if (left == 0) return;
  const int spaced = left <= longest_unlooped_run ? left : 1;
  for (const int stop = k + spaced; k < stop; ++k) {
    const int moment = write_data(out_a);
    z80_delay(delay_after_write(machine_.write_spacing()));
    sent(k, moment);
  }
  // The rest in counted loops of OUT (C),A; NOP; DEC B; JR NZ: 32 cycles a pass. The last pass falls through
  // JR NZ in 7 cycles, and RET NZ (never taken) makes up the 5 missing.
  while (k < end) {
    const int m = std::min(end - k, longest_loop);
    z80_ld_b(static_cast<Byte>(m % longest_loop));
    keep_spacing(z80::out_c_a);
    const int first = moment_of(z80::out_c_a);
    emit(z80::out_c_a.op1, z80::out_c_a.op2, z80::out_c_a.cycles * m);
    emit(z80::nop.op1, z80::nop.cycles * m);
    emit(z80::dec_b.op1, z80::dec_b.cycles * m);
    emit(z80::jr_nz, z80::back_to_loop_start, z80::jr_taken_cycles * (m - 1) + z80::jr_not_taken_cycles);
    emit(z80::ret_nz);
    for (int j = 0; j < m; ++j) sent(k + j, first + loop_pass * j);
    last_write_moment_ = first + loop_pass * (m - 1);
    k += m;
  }
}
