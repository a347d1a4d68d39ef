#include "encode/chip_picture.h"

#include <cstdint>

#include "chip/palette.h"
#include "image/png.h"

namespace {
// Colours recently converted, by a hash of their RGB: a picture repeats its colours far more often than not, and
// each costs three cube roots otherwise.
struct CachedColour {
  std::uint32_t rgb = ~0u;  // no colour
  Lab ok;
};
constexpr int cache_bits = 16;

Lab cached_oklab(std::vector<CachedColour>& cache, Byte r, Byte g, Byte b) {
  const std::uint32_t rgb = static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  CachedColour& slot = cache[(rgb * 2654435761u) >> (32 - cache_bits)];
  if (slot.rgb != rgb) slot = {rgb, oklab(r, g, b)};
  return slot.ok;
}
}  // namespace

void source_oklab(const SourcePicture& source, std::vector<Lab>& ok) {
  static thread_local std::vector<CachedColour> cache(std::size_t{1} << cache_bits);
  ok.resize(picture_pixels);
  const Byte* p = source.rgb.data();
  for (Lab& lab : ok) {
    lab = cached_oklab(cache, p[0], p[1], p[2]);
    p += 3;
  }
}

Result<void> write_chip_png(const ChipPicture& picture, const std::string& path) {
  return write_png(picture_bitmap(picture.colours), path);
}
