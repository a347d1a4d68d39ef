#pragma once
#include <span>

#include "base/byte.h"
#include "chip/vdp_chip.h"
#include "compressor/vdp_compressor.h"

// The VDP tables of both halves of the 192 x 128 picture, top half first.
struct VdpTables {
  std::span<const Byte, picture_names> patnam;
  std::span<const Byte, picture_pattern_bytes> patgen;
  std::span<const Byte, picture_pattern_bytes> patcol;
};

// What the target's VRAM holds of those tables, in the same layout.
struct VdpCopies {
  std::span<Byte, picture_names> patnam;
  std::span<Byte, picture_pattern_bytes> patgen;
  std::span<Byte, picture_pattern_bytes> patcol;
};

// Compiles one frame into vc (fresh) against the copies, which then equal the tables, and finishes it. Late
// colour writes are marked into picture, the 192 x 128 8-bit pixel store (bottom row first); null marks nothing.
void compress_frame(VdpCompressor& vc, const VdpTables& tables, const VdpCopies& copies, Byte* picture);
