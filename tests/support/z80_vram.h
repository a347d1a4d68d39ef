#pragma once
#include <random>
#include <string>

#include "chip/vdp_chip.h"
#include "compressor/compress_frame.h"
#include "emulator/vdp_ports.h"

// The frame loop's tables and their VRAM copies as plain values, and the VRAM that holds them.
struct VdpTableSet {
  std::array<Byte, picture_names> patnam{};
  std::array<Byte, picture_pattern_bytes> patgen{}, patcol{};
  bool operator==(const VdpTableSet&) const = default;
  VdpTables tables() const { return {patnam, patgen, patcol}; }
  VdpCopies copies() { return {patnam, patgen, patcol}; }
};

// Writes the tables into VRAM where the picture's halves live.
void put_tables(Vram& vram, const VdpTableSet& t);

// The tables as VRAM holds them.
VdpTableSet tables_in(const Vram& vram);

// Builds both halves' tables from a healed 192 x 128 picture (stride 192), as the frame loop does.
VdpTableSet tables_of_picture(const Byte* picture);

// How many bytes of the two sets differ.
int differing_bytes(const VdpTableSet& a, const VdpTableSet& b);
