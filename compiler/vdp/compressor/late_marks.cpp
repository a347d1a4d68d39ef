#include "compiler/vdp/compressor/vdp_compressor.h"

namespace {
// Colours of the marks in the preview: white for a late colour byte, magenta for one written after the safe time.
constexpr int late_colour = 15;
constexpr int risky_colour = 13;
}  // namespace

void VdpCompressor::mark_time(Byte* data8, int stride8, int w, int h, int i, int quick) {
  if (!quick || !data8) return;
  // The beam reaches character row i / w of the half 8 scan lines after the one before it.
  const int deadline = t_safe + i / w * t_scan * 8;
  if (n_cycles >= deadline) {
    timing_error = true;
    mark(data8, stride8, w, h, i, late_colour);
  } else if (n_cycles >= t_safe) {
    timing_warning = true;
    mark(data8, stride8, w, h, i, risky_colour);
  }
}

void mark(Byte* data8, int stride8, int w, int h, int i, int col) {
  const int cells_per_row = w / 8;
  const int x = 8 * (i / 8 % cells_per_row);
  const int y = h - 1 - i % 8 - 8 * (i / 8 / cells_per_row);
  Byte* row = data8 + static_cast<long>(y) * stride8;
  row[x] = row[x + 1] = static_cast<Byte>(col);
}
