/*
 * Moves the picture's name, pattern and colour tables between plain arrays and VRAM, and compares
 * two sets of them. One walk pairs table indices with VRAM addresses, so writing, reading and
 * comparing cover the same bytes.
 */
#include "support/z80_vram.h"

#include "chip/vdp_chip.h"
#include "chip/vram.h"

namespace {
// Names of a half are picture_columns to a row in the tables, screen_columns to a row in VRAM.
template <typename Visit>
void for_each_vram_byte(Visit visit) {
  for (int h = 0; h < 2; ++h) {
    const HalfVram half = half_vram(h);
    for (int i = 0; i < half_names; ++i) {
      // Name picture_columns + 2 is row 1, column 2 of its half, so it lands at half.names +
      // screen_columns + 2.
      const int addr = half.names + screen_columns * (i / picture_columns) + i % picture_columns;
      visit(&VdpTableSet::patnam, half_names * h + i, addr);
    }
    for (int i = 0; i < half_pattern_bytes; ++i) {
      visit(&VdpTableSet::patgen, half_pattern_bytes * h + i, half.generator + i);
      visit(&VdpTableSet::patcol, half_pattern_bytes * h + i, half.colours + i);
    }
  }
}
}  // namespace

void put_tables(Vram& vram, const VdpTableSet& t) {
  for_each_vram_byte([&](auto table, int i, int addr) { vram[addr] = (t.*table)[i]; });
}

VdpTableSet tables_in(const Vram& vram) {
  VdpTableSet t;
  for_each_vram_byte([&](auto table, int i, int addr) { (t.*table)[i] = vram[addr]; });
  return t;
}

VdpTableSet tables_of_picture(const Byte* picture) {
  VdpTableSet t;
  // The rows from half_height on fill table half 0 and the rows before them half 1, so the halves
  // stand swapped against the picture.
  vdp_make_vram(picture + half_height * picture_width, picture_width, half_height, t.patnam.data(), t.patgen.data(),
                t.patcol.data());
  vdp_make_vram(picture, picture_width, half_height, t.patnam.data() + half_names, t.patgen.data() + half_pattern_bytes,
                t.patcol.data() + half_pattern_bytes);
  return t;
}

int differing_bytes(const VdpTableSet& a, const VdpTableSet& b) {
  int n = 0;
  for_each_vram_byte([&](auto table, int i, int) { n += (a.*table)[i] != (b.*table)[i]; });
  return n;
}
