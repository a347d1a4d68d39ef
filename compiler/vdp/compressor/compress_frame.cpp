/*
 * Compiles a whole frame's changes from the VRAM copies to the new tables into one VdpCompressor.
 * Names of both halves go first, then a quick pass over patterns and colours, then a full one. The
 * timings must be set before the first write, and finish comes after the last.
 */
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
  constexpr std::size_t half_pixels = half_h * picture_stride;
  // A null picture gives empty spans, and late writes are then counted but not painted.
  const std::span<Byte> top_rows = picture ? std::span<Byte>(picture + half_pixels, half_pixels) : std::span<Byte>();
  const std::span<Byte> bottom_rows = picture ? std::span<Byte>(picture, half_pixels) : std::span<Byte>();

  const Byte* const names_top = tables.patnam.data();
  const Byte* const names_bottom = names_top + half_names;
  vc.compress_patnam(half_w, half_h, names_top, copies.patnam.data(), top_vram.names);
  vc.compress_patnam(half_w, half_h, names_bottom, copies.patnam.data() + half_names, bottom_vram.names);
  // Each pass covers both halves before the next begins, so the quick pass's writes in the bottom
  // half come ahead of the full pass's in the top half.
  for (const PatternPass pass : {PatternPass::quick, PatternPass::full}) {
    vc.compress_patgen(half_w, half_h, names_top, tables.patgen.data(), copies.patgen.data(), top_vram.generator,
                       pass);
    vc.compress_patgen(half_w, half_h, names_bottom, tables.patgen.data() + half_bytes,
                       copies.patgen.data() + half_bytes, bottom_vram.generator, pass);
    // Only the colour calls take picture rows, as marks are painted for colour writes alone.
    vc.compress_patcol(half_w, half_h, names_top, tables.patcol.data(), copies.patcol.data(), top_vram.colours,
                       pass, top_rows);
    vc.compress_patcol(half_w, half_h, names_bottom, tables.patcol.data() + half_bytes,
                       copies.patcol.data() + half_bytes, bottom_vram.colours, pass, bottom_rows);
  }
  vc.finish();
}
