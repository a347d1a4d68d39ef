/*
 * Compiles a whole frame as one sequence into the caller's compressor: names first, then patterns
 * and colours in two passes, top half before bottom at each step. Each call pairs a half's new
 * table with the matching part of the copies and its VRAM address. Nothing here checks whether the
 * frame fits; compress_frame_fit does that afterwards and rolls back if needed.
 */
#include "compressor/compress_frame.h"

#include "chip/vdp_chip.h"

void compress_frame(VdpCompressor& vc, const VdpTables& tables, const VdpCopies& copies, Byte* picture) {
  vc.set_machine_timings();
  // Marks of each half go into that half's rows: the top half is stored above the bottom one.
  constexpr std::size_t half_pixels = half_height * picture_width;
  // Null is tested before the offset is added, so no marks means two empty spans.
  const std::span<Byte> top_rows = picture ? std::span<Byte>(picture + half_pixels, half_pixels) : std::span<Byte>();
  const std::span<Byte> bottom_rows = picture ? std::span<Byte>(picture, half_pixels) : std::span<Byte>();

  const Byte* const names_top = tables.patnam.data();
  const Byte* const names_bottom = names_top + half_names;
  vc.compress_patnam(picture_width, half_height, names_top, copies.patnam.data(), top_half_vram.names);
  vc.compress_patnam(picture_width, half_height, names_bottom, copies.patnam.data() + half_names,
                     bottom_half_vram.names);
  // Both halves get their quick pass before either gets its full one.
  for (const PatternPass pass : {PatternPass::quick, PatternPass::full}) {
    vc.compress_patgen(picture_width, half_height, names_top, tables.patgen.data(), copies.patgen.data(),
                       top_half_vram.generator, pass);
    vc.compress_patgen(picture_width, half_height, names_bottom, tables.patgen.data() + half_pattern_bytes,
                       copies.patgen.data() + half_pattern_bytes, bottom_half_vram.generator, pass);
    vc.compress_patcol(picture_width, half_height, names_top, tables.patcol.data(), copies.patcol.data(),
                       top_half_vram.colours, pass, top_rows);
    vc.compress_patcol(picture_width, half_height, names_bottom, tables.patcol.data() + half_pattern_bytes,
                       copies.patcol.data() + half_pattern_bytes, bottom_half_vram.colours, pass, bottom_rows);
  }
  vc.finish();
}
