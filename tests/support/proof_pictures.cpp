/*
 * Makes the inputs of the compressor's proofs: pictures, table sets, VRAM contents and machines.
 * Whatever is random draws from the caller's generator, so the same seed and the same order of
 * calls give the same inputs again. Pictures become tables through healed_tables, while
 * random_tables and random_vram fill the bytes directly.
 */
#include "support/proof_pictures.h"

#include <algorithm>

#include "compiler/vdp/heal.h"

namespace proof {
namespace {
constexpr int w = 192;
constexpr int h = 128;
}  // namespace

Picture noise_picture(std::mt19937& rng) {
  Picture p(w * h);
  for (Byte& px : p) px = static_cast<Byte>(rng() % 16);
  return p;
}

Picture scene_picture(std::mt19937& rng) {
  Picture p(w * h);
  // The horizon lies in rows 40 to 99, so both colours appear before the boxes are drawn.
  const int horizon = 40 + static_cast<int>(rng() % 60);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = y > horizon ? 5 : 12;
  const int boxes = 3 + static_cast<int>(rng() % 8);
  for (int b = 0; b < boxes; ++b) {
    const int x0 = static_cast<int>(rng() % w), y0 = static_cast<int>(rng() % h);
    // Boxes are 4 to 63 pixels wide and 4 to 43 high, then cut off at the picture's edge: x0 = 180
    // with a width of 30 ends at 192, not 210. Later boxes cover earlier ones.
    const int x1 = std::min(w, x0 + 4 + static_cast<int>(rng() % 60));
    const int y1 = std::min(h, y0 + 4 + static_cast<int>(rng() % 40));
    const Byte col = static_cast<Byte>(rng() % 16);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) p[y * w + x] = col;
  }
  return p;
}

// p is a copy, since healing changes the pixels in place; the caller's picture stays as it was.
VdpTableSet healed_tables(Picture p) {
  vdp_heal(p.data(), w, h);
  return tables_of_picture(p.data());
}

VdpTableSet random_tables(std::mt19937& rng) {
  VdpTableSet t;
  for (Byte& b : t.patnam) b = static_cast<Byte>(rng());
  for (Byte& b : t.patgen) b = static_cast<Byte>(rng());
  for (Byte& b : t.patcol) b = static_cast<Byte>(rng());
  return t;
}

Vram random_vram(std::mt19937& rng) {
  Vram vram;
  for (Byte& b : vram) b = static_cast<Byte>(rng());
  // Must follow the random fill, which would otherwise overwrite the solid patterns.
  fill_solid_patterns(vram);
  return vram;
}

Vram cleared_vram() {
  Vram vram{};
  fill_solid_patterns(vram);
  return vram;
}

std::vector<Machine> machines() {
  std::vector<Machine> all;
  for (const MachinePreset& p : machine_presets) all.push_back(p.machine);
  all.push_back({0x10, 0x11, 3'000'000, 60, 262, 70, player_entry_latency});
  // A 50 Hz machine whose line is not given: the chip's own line, 228 cycles, makes its frame.
  all.push_back({0x98, 0x99, 3'579'545, 50, 313, 121, player_entry_latency_on(1), 1});
  // The fields not named here keep Machine's defaults.
  all.push_back({.entry_latency = player_entry_latency_on(2), .m1_wait = 2});
  return all;
}

Machine with_latency(Machine m, int latency) {
  m.entry_latency = latency;
  return m;
}
}  // namespace proof
