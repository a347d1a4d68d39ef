#include "compiler/vdp/compressor/compress_frame.h"


namespace {
// Each half is 192 x 64 pixels: 192 names, 1536 generator and colour bytes.
constexpr int half_w = 192;
constexpr int half_h = 64;
constexpr int half_names = 192;
constexpr int half_bytes = 1536;
constexpr int picture_stride = 192;

// Where each half sits in VRAM: names from row 8 (top) or 16 (bottom), column 4; pattern banks 1 and 2.
struct HalfVram {
  int names, generator, colours;
};
constexpr HalfVram top_vram{0x1904, 0x0800, 0x2800};
constexpr HalfVram bottom_vram{0x1A04, 0x1000, 0x3000};
}  // namespace

void compress_frame(VdpCompressor& vc, const VdpTables& tables, const VdpCopies& copies, Byte* picture) {
  vc.set_machine_timings();
  // Marks of each half go into that half's rows: the top half is stored above the bottom one.
  constexpr std::size_t half_pixels = half_h * picture_stride;
  const std::span<Byte> top_rows = picture ? std::span<Byte>(picture + half_pixels, half_pixels) : std::span<Byte>();
  const std::span<Byte> bottom_rows = picture ? std::span<Byte>(picture, half_pixels) : std::span<Byte>();

  const Byte* const names_top = tables.patnam.data();
  const Byte* const names_bottom = names_top + half_names;
  vc.compress_patnam(half_w, half_h, names_top, copies.patnam.data(), top_vram.names);
  vc.compress_patnam(half_w, half_h, names_bottom, copies.patnam.data() + half_names, bottom_vram.names);
  for (const PatternPass pass : {PatternPass::quick, PatternPass::full}) {
    vc.compress_patgen(half_w, half_h, names_top, tables.patgen.data(), copies.patgen.data(), top_vram.generator,
                       pass);
    vc.compress_patgen(half_w, half_h, names_bottom, tables.patgen.data() + half_bytes,
                       copies.patgen.data() + half_bytes, bottom_vram.generator, pass);
    vc.compress_patcol(half_w, half_h, names_top, tables.patcol.data(), copies.patcol.data(), top_vram.colours,
                       pass, top_rows);
    vc.compress_patcol(half_w, half_h, names_bottom, tables.patcol.data() + half_bytes,
                       copies.patcol.data() + half_bytes, bottom_vram.colours, pass, bottom_rows);
  }
  vc.finish();
}
