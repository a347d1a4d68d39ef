#include "compiler/vdp/compressor/vdp_compressor.h"
#include "compiler/vdp/compressor/z80_ops.h"

namespace {
// Name-table rows are 32 bytes apart in VRAM; the picture uses the first w / 8 of each.
constexpr int vram_name_row = 32;
}  // namespace

// Names go out first, well inside the fast time, so they need no delays and no deadlines.
void VdpCompressor::compress_patnam(int w, int h, const Byte* patnam, Byte* patnam_prev, int patnam_base_addr) {
  const int cells_per_row = w / 8;
  const int n = cells_per_row * (h / 8);
  int vdp_addr = -1;
  const auto sent = [&](int k) {
    patnam_prev[k] = patnam[k];
    ++vdp_addr;
  };
  const auto out_a = [&](int k) {
    write_data(z80::out_to(machine_.data_port));
    sent(k);
  };
  int i = 0;
  while (i < n) {
    if (patnam_prev[i] == patnam[i]) {
      ++n_pat_same;
      ++i;
      continue;
    }
    set_vdp_addr(patnam_base_addr + vram_name_row * (i / cells_per_row) + i % cells_per_row, vdp_addr);
    const int len = run(patnam + i, patnam_prev + i, cells_per_row - i % cells_per_row);
    if (len >= 2) {
      z80_ld_a(patnam[i]);
      for (int k = 0; k < len; ++k) {
        ++n_pat_rep;
        out_a(i + k);
      }
      i += len;
      continue;
    }
    if (patnam[i] == static_cast<Byte>(reg_a + 1)) {
      ++n_pat_seq;
      emit(z80::inc_a);
      ++reg_a;
      out_a(i);
    } else if (i + 2 < n && patnam[i + 1] == static_cast<Byte>(patnam[i] + 1) &&
               patnam[i + 2] == static_cast<Byte>(patnam[i] + 2) && patnam_prev[i + 1] != patnam[i + 1] &&
               patnam_prev[i + 2] != patnam[i + 2]) {
      // The start of an ascending sequence: the next names follow with INC A.
      ++n_pat_seq;
      z80_ld_a(patnam[i]);
      out_a(i);
    } else {
      ++n_pat_lit;
      write_data(z80::outi);
      emitdata(patnam[i]);
      sent(i);
    }
    ++i;
  }
}
