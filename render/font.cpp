#include "render/font.h"

namespace {
// Glyph designs, codes 32 to 127: rows 0 to 7 top first, bit 7 the leftmost column.
constexpr Byte glyph_rows[96][8] = {};

constexpr std::array<Byte, 6144> expand() {
  std::array<Byte, 6144> f{};
  for (int g = 0; g < 96; ++g)
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) f[g * 64 + r * 8 + k] = (glyph_rows[g][r] >> (7 - k)) & 1;
  return f;
}
}  // namespace

const std::array<Byte, 6144> kv_font = expand();
