#include <algorithm>

#include "compiler/vdp/compressor/vdp_compressor.h"

namespace {
// Colours of the marks in the preview: white for a late colour byte, magenta for one written after the safe time.
constexpr int late_colour = 15;
constexpr int risky_colour = 13;
}  // namespace

// Every colour write is judged, in both passes, at the moment the VDP takes it.
void VdpCompressor::judge_late_write(std::span<Byte> data8, int stride8, int w, int h, int i, int moment,
                                     int first_row) {
  const VdpTimings& t = timings();
  // Byte i colours character row i / w of the half.
  const int deadline = colour_row_deadline(t, first_row + i / w);
  if (moment >= deadline) {
    timing_error_ = true;
    ++n_late_;
    if (!data8.empty()) paint(data8, stride8, w, h, i, late_colour);
  } else if (moment >= t.t_safe) {
    timing_warning_ = true;
    if (!data8.empty()) paint(data8, stride8, w, h, i, risky_colour);
  }
}

void VdpCompressor::paint(std::span<Byte> data8, int stride8, int w, int h, int i, int col) {
  const std::span<Byte, 2> pixels = marked_pixels(data8, stride8, w, h, i);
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

std::span<Byte, 2> marked_pixels(std::span<Byte> data8, int stride8, int w, int h, int i) {
  const int cells_per_row = w / 8;
  const int x = 8 * (i / 8 % cells_per_row);
  const int y = h - 1 - i % 8 - 8 * (i / 8 / cells_per_row);
  return data8.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(stride8) + static_cast<std::size_t>(x))
      .first<2>();
}

void mark(std::span<Byte> data8, int stride8, int w, int h, int i, int col) {
  std::ranges::fill(marked_pixels(data8, stride8, w, h, i), static_cast<Byte>(col));
}
