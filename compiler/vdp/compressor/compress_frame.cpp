#include "compiler/vdp/compressor/compress_frame.h"

#include "compiler/vdp/vdp_chip.h"

namespace {
constexpr int half_w = picture_width;
constexpr int half_h = half_height;
constexpr int half_bytes = half_pattern_bytes;
constexpr int picture_stride = picture_width;
constexpr HalfVram top_vram = top_half_vram;
constexpr HalfVram bottom_vram = bottom_half_vram;
}  // namespace

void compress_frame(VdpCompressor& vc, const VdpTables& tables, const VdpCopies& copies, Byte* picture) {
  vc.set_machine_timings();
  // Marks of each half go into that half's rows: the top half is stored above the bottom one.
  Byte* const top_rows = picture ? picture + half_h * picture_stride : nullptr;
  Byte* const bottom_rows = picture;

  const Byte* const names_top = tables.patnam.data();
  const Byte* const names_bottom = names_top + half_names;
  vc.compress_patnam(half_w, half_h, names_top, copies.patnam.data(), top_vram.names);
  vc.compress_patnam(half_w, half_h, names_bottom, copies.patnam.data() + half_names, bottom_vram.names);
  for (const int quick : {1, 0}) {
    vc.compress_patgen(half_w, half_h, names_top, tables.patgen.data(), copies.patgen.data(), top_vram.generator,
                       quick);
    vc.compress_patgen(half_w, half_h, names_bottom, tables.patgen.data() + half_bytes,
                       copies.patgen.data() + half_bytes, bottom_vram.generator, quick);
    vc.data8 = top_rows;
    vc.compress_patcol(half_w, half_h, names_top, tables.patcol.data(), copies.patcol.data(), top_vram.colours,
                       quick);
    vc.data8 = bottom_rows;
    vc.compress_patcol(half_w, half_h, names_bottom, tables.patcol.data() + half_bytes,
                       copies.patcol.data() + half_bytes, bottom_vram.colours, quick);
  }
  vc.finish();
}
