#include <algorithm>
#include <cstddef>

#include "compressor/vdp_compressor.h"

namespace {
// Colours of the marks in the preview: white for a late colour byte, magenta for one written after the safe time.
constexpr Byte late_colour = 15;
constexpr Byte risky_colour = 13;

// How many of n writes at moments first, first + step, ... come before limit. Moments only grow: a division only
// where limit falls among them.
int writes_before(int limit, int first, int step, int n) {
  if (first >= limit) return 0;
  if (first + step * (n - 1) < limit) return n;
  return (limit - first + step - 1) / step;
}
}  // namespace

VdpCompressor::RowWrites VdpCompressor::row_writes(int row, int first, int step, int n) const {
  const VdpTimings& t = timings();
  const int before_safe = writes_before(t.t_safe, first, step, n);
  const int before_deadline = writes_before(colour_row_deadline(t, row), first, step, n);
  const int row_late = rows_after_drawn_ ? writes_before(row_drawn(t, row), first, step, n) - before_safe
                                         : n - std::max(before_safe, before_deadline);
  return {before_safe, before_deadline, row_late};
}

// Every colour write is judged, in both passes, at the moment the VDP takes it.
void VdpCompressor::judge_late_writes(std::span<Byte> data8, int stride8, int h, const TableByte& b, int n,
                                      const RowWrites& w) {
  const int due = std::max(w.before_safe, w.before_deadline);
  const int risky = due - w.before_safe;
  const int late = n - due;
  timing_warning_ = timing_warning_ || risky > 0;
  timing_error_ = timing_error_ || late > 0;
  n_late_ += late;
  if (data8.empty()) return;
  paint(data8, stride8, h, b, w.before_safe, risky, risky_colour);
  paint(data8, stride8, h, b, due, late, late_colour);
}

void VdpCompressor::judge_rows(Table table, int w, int h, int k, int count, int first, int step, int first_row,
                               std::span<Byte> data8) {
  const VdpTimings& t = timings();
  const bool colours = table == Table::colour && !rows_after_drawn_;
  const int stride8 = (w + 3) / 4 * 4;
  const int end = k + count;
  int moment = first;
  for (TableByte b(k, w); b.i < end;) {
    const int n = std::min(end - b.i, w - b.col);
    if (moment + step * (n - 1) >= t.t_safe) {
      const int row = first_row + b.row;
      const RowWrites r = row_writes(row, moment, step, n);
      if (row >= 0) n_row_late_ += r.row_late;
      if (colours) judge_late_writes(data8, stride8, h, b, n, r);
    }
    moment += step * n;
    b.skip(n, w);
  }
}

void VdpCompressor::paint(std::span<Byte> data8, int stride8, int h, const TableByte& b, int from, int n, Byte col) {
  if (n == 0) return;
  const int first = b.col + from;
  // Byte k of a pattern is its row k from the top; characters go left to right, character rows downwards. A
  // pattern's next byte marks the line below; after its last, the next character's top line.
  int line = first % 8;
  std::ptrdiff_t at = std::ptrdiff_t{h - 1 - line - 8 * b.row} * stride8 + first / 8 * 8;
  for (int k = 0;;) {
    Byte* const pixels = data8.subspan(static_cast<std::size_t>(at)).data();
    if (keep_painted_) painted_.push_back({pixels, {pixels[0], pixels[1]}});
    pixels[0] = pixels[1] = col;
    if (++k == n) break;
    if (++line < 8) {
      at -= stride8;
    } else {
      line = 0;
      at += 7 * stride8 + 8;
    }
  }
}

void VdpCompressor::unpaint(std::size_t keep) {
  while (painted_.size() > keep) {
    const Painted& p = painted_.back();
    std::ranges::copy(p.was, p.at);
    painted_.pop_back();
  }
}
