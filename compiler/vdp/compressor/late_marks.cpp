#include <algorithm>

#include "compiler/vdp/compressor/vdp_compressor.h"

namespace {
// Colours of the marks in the preview: white for a late colour byte, magenta for one written after the safe time.
constexpr int late_colour = 15;
constexpr int risky_colour = 13;
}  // namespace

// Every colour write is judged, in both passes, at the moment the VDP takes it.
void VdpCompressor::judge_late_write(std::span<Byte> data8, int stride8, int h, const TableByte& b, int moment,
                                     int deadline) {
  if (moment >= deadline) {
    timing_error_ = true;
    ++n_late_;
    if (!data8.empty()) paint(data8, stride8, h, b, late_colour);
  } else if (moment >= timings().t_safe) {
    timing_warning_ = true;
    if (!data8.empty()) paint(data8, stride8, h, b, risky_colour);
  }
}

// As judge_row and mark_time byte by byte, with each character row's deadline and drawing worked out once.
void VdpCompressor::judge_writes(Table table, int w, int h, int k, int count, int first, int step, int first_row,
                                 std::span<Byte> data8) {
  const VdpTimings& t = timings();
  // Moments only grow: most writes end before any deadline can come.
  if (count == 0 || first + step * (count - 1) < t.t_safe) return;
  const bool colours = table == Table::colour && !rows_after_drawn_;
  const int stride8 = (w + 3) / 4 * 4;
  const int end = k + count;
  int moment = first;
  for (TableByte b(k, w); b.i < end;) {
    const int row = first_row + b.row;
    const int deadline = colour_row_deadline(t, row);
    const int drawn = row_drawn(t, row);
    for (const int row_end = std::min(end, b.i - b.col + w); b.i < row_end; b.next(w), moment += step) {
      if (moment < t.t_safe) continue;
      if (row >= 0 && row_write_late(moment, deadline, drawn)) ++n_row_late_;
      if (colours) judge_late_write(data8, stride8, h, b, moment, deadline);
    }
  }
}

void VdpCompressor::paint(std::span<Byte> data8, int stride8, int h, const TableByte& b, int col) {
  const std::span<Byte, 2> pixels = marked_pixels(data8, stride8, h, b);
  if (keep_painted_) painted_.push_back({pixels.data(), {pixels[0], pixels[1]}});
  std::ranges::fill(pixels, static_cast<Byte>(col));
}

void VdpCompressor::unpaint(std::size_t keep) {
  while (painted_.size() > keep) {
    const Painted& p = painted_.back();
    std::ranges::copy(p.was, p.at);
    painted_.pop_back();
  }
}

std::span<Byte, 2> marked_pixels(std::span<Byte> data8, int stride8, int h, const TableByte& b) {
  // Byte k of a pattern is its row k from the top; characters go left to right, character rows downwards.
  const int x = b.col / 8 * 8;
  const int y = h - 1 - b.col % 8 - 8 * b.row;
  return data8.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(stride8) + static_cast<std::size_t>(x))
      .first<2>();
}
