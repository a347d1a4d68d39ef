#include <algorithm>

#include "chip/byte_lanes.h"
#include "chip/vdp_chip.h"
#include "compressor/vdp_compressor.h"
#include "compressor/write_spacing.h"
#include "compressor/z80_ops.h"

namespace {
// Cells named 240 and above show the player's solid patterns; their own pattern bytes are not visible.
constexpr int first_solid_pattern = solid_pattern_base;
// Runs of 1 to 6 bytes after the fast time are cheaper written one by one than with a loop.
constexpr int longest_unlooped_run = 6;
}  // namespace

int run(const Byte* p, const Byte* p_prev, int n) {
  int len = 1;
  while (len < n && p[len] == p[0] && p_prev[len] != p[len]) ++len;
  return len;
}

int run_0xff(const Byte* p, const Byte* p_prev, int n) { return p[0] == 0xFF ? 1 : run(p, p_prev, n); }

void VdpCompressor::compress_patgen(int w, int h, const Byte* patnam, const Byte* patgen, Byte* patgen_prev,
                                    int patgen_base_addr, PatternPass pass) {
  compress_patterns(Table::generator, w, h, patnam, patgen, patgen_prev, patgen_base_addr, pass, {});
}

void VdpCompressor::compress_patcol(int w, int h, const Byte* patnam, const Byte* patcol, Byte* patcol_prev,
                                    int patcol_base_addr, PatternPass pass, std::span<Byte> data8) {
  compress_patterns(Table::colour, w, h, patnam, patcol, patcol_prev, patcol_base_addr, pass, data8);
}

// The quick pass leaves out the cells shown by solid patterns and, in the generator table, the bytes 0xFF
// (most of them belong to solid rows); the full pass that follows sends whatever is still different.
void VdpCompressor::compress_patterns(Table table, int w, int h, const Byte* patnam, const Byte* p, Byte* p_prev,
                                      int base_addr, PatternPass pass, std::span<Byte> data8) {
  const int n = w * h / 8;
  const bool colours = table == Table::colour;
  const bool quick = pass == PatternPass::quick;
  const int first_row = std::max(0, first_picture_row(base_addr));
  int vdp_addr = -1;
  int i = 0;
  if (give_up()) return;
  while (i < n) {
    if (quick && patnam[i / 8] >= first_solid_pattern) {
      i += 8;
      continue;
    }
    // Most cells are unchanged: a whole cell compares as one word.
    if (i % 8 == 0 && i + 8 <= n && byte_lanes::load(p + i) == byte_lanes::load(p_prev + i)) {
      table_counts_.n_same += 8;
      i += 8;
      continue;
    }
    if (p_prev[i] == p[i]) {
      ++table_counts_.n_same;
      ++i;
      continue;
    }
    if (quick && !colours && p[i] == 0xFF) {
      ++table_counts_.n_solid;
      ++i;
      continue;
    }
    emitter_.set_vdp_addr(base_addr + i, vdp_addr);
    const int len = colours ? run(p + i, p_prev + i, n - i) : run_0xff(p + i, p_prev + i, n - i);
    if (len >= 2) {
      write_run(table, w, h, p, p_prev, i, len, first_row, data8);
      vdp_addr += len;
      i += len;
      continue;
    }
    // Byte i goes out as OUTI data, and so do the bytes after it that this loop would send the same way: changed,
    // not left to the full pass, and not the start of a run.
    const auto literal = [&](int j) {
      const bool starts_run = j + 1 < n && p[j + 1] == p[j] && p_prev[j + 1] != p[j + 1] && (colours || p[j] != 0xFF);
      return p_prev[j] != p[j] && !starts_run &&
             !(quick && (patnam[j / 8] >= first_solid_pattern || (!colours && p[j] == 0xFF)));
    };
    int count = 1;
    while (i + count < n && literal(i + count)) ++count;
    write_literals(table, w, h, p, p_prev, i, count, first_row, data8);
    vdp_addr += count;
    i += count;
  }
}

// Sends bytes i to i + count - 1 as OUTI data: back to back in one block while the VDP takes them before t_fast,
// then one write spacing apart.
void VdpCompressor::write_literals(Table table, int w, int h, const Byte* p, Byte* p_prev, int i, int count,
                                   int first_row, std::span<Byte> data8) {
  table_counts_.n_lit += count;
  std::copy(p + i, p + i + count, p_prev + i);
  // Before t_fast no deadline can come, nor any mark.
  const int fast = emitter_.write_fast_literals({p + i, static_cast<std::size_t>(count)});
  if (fast == count) return;
  // Every moment from the first after the fast ones is at or after t_fast.
  const Z80Emitter::Moments m = emitter_.write_spaced_literals({p + i + fast, static_cast<std::size_t>(count - fast)});
  judge_writes(table, w, h, i + fast, count - fast, m.first, m.step, first_row, data8);
}

// Sends bytes i to i + len - 1, all equal, from A: back to back while the VDP takes them before t_fast, then one
// write spacing apart.
void VdpCompressor::write_run(Table table, int w, int h, const Byte* p, Byte* p_prev, int i, int len, int first_row,
                              std::span<Byte> data8) {
  // Bytes k to k + count - 1 went out at moments first, first + step, ...
  const auto sent = [&](int k, int count, int first, int step) {
    table_counts_.n_rep += count;
    std::fill(p_prev + k, p_prev + k + count, p[k]);
    judge_writes(table, w, h, k, count, first, step, first_row, data8);
  };

  emitter_.z80_ld_a(p[i]);
  const int end = i + len;
  int k = i;
  const z80::Insn out_a = z80::out_to(machine().data_port);
  const int fast = emitter_.fast_writes_left(out_a, len);
  sent(k, fast, emitter_.write_fast_run(out_a, fast), emitter_.cycles_of(out_a));
  k += fast;
  const int left = end - k;
  if (left == 0) return;
  const int spaced = left <= longest_unlooped_run ? left : 1;
  const Z80Emitter::Moments m = emitter_.write_spaced(out_a, spaced);
  sent(k, spaced, m.first, m.step);
  k += spaced;
  while (k < end) {
    const int passes = std::min(end - k, longest_loop);
    sent(k, passes, emitter_.write_loop(passes), emitter_.loop_pass());
    k += passes;
  }
}
