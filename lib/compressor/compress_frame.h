#pragma once
#include <span>

#include "base/byte.h"
#include "compressor/vdp_compressor.h"

// The VDP tables of both halves of the 192 x 128 picture, top half first.
struct VdpTables {
  std::span<const Byte, 384> patnam;
  std::span<const Byte, 3072> patgen;
  std::span<const Byte, 3072> patcol;
};

// What the target's VRAM holds of those tables, in the same layout.
struct VdpCopies {
  std::span<Byte, 384> patnam;
  std::span<Byte, 3072> patgen;
  std::span<Byte, 3072> patcol;
};

// Compiles one frame into vc (fresh) against the copies, which then equal the tables, and finishes it. Late
// colour writes are marked into picture, the 192 x 128 8-bit pixel store (bottom row first); null marks nothing.
void compress_frame(VdpCompressor& vc, const VdpTables& tables, const VdpCopies& copies, Byte* picture);
