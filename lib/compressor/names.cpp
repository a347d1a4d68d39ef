#include "compressor/vdp_compressor.h"
#include "compressor/z80_ops.h"

namespace {
// Name-table rows are 32 bytes apart in VRAM; the picture uses the first w / 8 of each.
constexpr int vram_name_row = 32;
}  // namespace

// Names go out first, well inside the fast time, unless --fit writes them a row at a time.
void VdpCompressor::compress_patnam(int w, int h, const Byte* patnam, Byte* patnam_prev, int patnam_base_addr) {
  const int cells_per_row = w / 8;
  const int n = cells_per_row * (h / 8);
  int vdp_addr = -1;
  const auto sent = [&](int k, int moment) {
    patnam_prev[k] = patnam[k];
    ++vdp_addr;
    judge_row(picture_row_of_name(patnam_base_addr + vram_name_row * (k / cells_per_row)), moment);
    // A frame of --fit may write names while the VDP draws: the next access, an address byte too, waits.
    if (moment >= timings().t_fast) emitter_.delay_after_write();
  };
  const z80::Insn out_a_insn = z80::out_to(machine().data_port);
  const auto out_a = [&](int k) { sent(k, emitter_.write_data(out_a_insn)); };
  int i = 0;
  if (give_up()) return;
  while (i < n) {
    if (patnam_prev[i] == patnam[i]) {
      ++table_counts_.n_pat_same;
      ++i;
      continue;
    }
    emitter_.set_vdp_addr(patnam_base_addr + vram_name_row * (i / cells_per_row) + i % cells_per_row, vdp_addr);
    const int len = run(patnam + i, patnam_prev + i, cells_per_row - i % cells_per_row);
    if (len >= 2) {
      emitter_.z80_ld_a(patnam[i]);
      for (int k = 0; k < len; ++k) {
        ++table_counts_.n_pat_rep;
        out_a(i + k);
      }
      i += len;
      continue;
    }
    if (patnam[i] == static_cast<Byte>(emitter_.reg_a() + 1)) {
      ++table_counts_.n_pat_seq;
      emitter_.z80_inc_a();
      out_a(i);
    } else if (i + 2 < n && patnam[i + 1] == static_cast<Byte>(patnam[i] + 1) &&
               patnam[i + 2] == static_cast<Byte>(patnam[i] + 2) && patnam_prev[i + 1] != patnam[i + 1] &&
               patnam_prev[i + 2] != patnam[i + 2]) {
      // The start of an ascending sequence: the next names follow with INC A.
      ++table_counts_.n_pat_seq;
      emitter_.z80_ld_a(patnam[i]);
      out_a(i);
    } else {
      ++table_counts_.n_pat_lit;
      const int moment = emitter_.write_data(z80::outi);
      emitter_.emitdata(patnam[i]);
      sent(i, moment);
    }
    ++i;
  }
}
