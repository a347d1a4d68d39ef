#include "support/z80_vram.h"

#include "compiler/vdp/vram.h"

namespace {
// Where each half's tables sit: names from row 8 (top) or 16 (bottom), column 4, 32 to a row; banks 1 and 2.
struct HalfVram {
  int names, generator, colours;
};
constexpr HalfVram halves[2] = {{0x1904, 0x0800, 0x2800}, {0x1A04, 0x1000, 0x3000}};

template <typename Visit>
void for_each_vram_byte(Visit visit) {
  for (int h = 0; h < 2; ++h) {
    for (int i = 0; i < 192; ++i) visit(&VdpTableSet::patnam, 192 * h + i, halves[h].names + 32 * (i / 24) + i % 24);
    for (int i = 0; i < 1536; ++i) {
      visit(&VdpTableSet::patgen, 1536 * h + i, halves[h].generator + i);
      visit(&VdpTableSet::patcol, 1536 * h + i, halves[h].colours + i);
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
  vdp_make_vram(picture + 64 * 192, 192, 64, t.patnam.data(), t.patgen.data(), t.patcol.data());
  vdp_make_vram(picture, 192, 64, t.patnam.data() + 192, t.patgen.data() + 1536, t.patcol.data() + 1536);
  return t;
}

int differing_bytes(const VdpTableSet& a, const VdpTableSet& b) {
  int n = 0;
  for_each_vram_byte([&](auto table, int i, int) { n += (a.*table)[i] != (b.*table)[i]; });
  return n;
}
