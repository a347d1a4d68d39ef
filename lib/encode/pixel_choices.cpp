#include "encode/pixel_choices.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "encode/ciede2000.h"

namespace {
// Below this CIELAB chroma a source counts as grey: only the neutral chip colours and its nearest may show it.
constexpr float neutral_chroma = 10.0f;
// Below this the chip's colour is a neutral (black, grey and white are about 0), which any source may take.
constexpr float chip_neutral_chroma = 5.0f;
// How far from the source's hue a chip colour may lie, in degrees.
constexpr float hue_angle = 40.0f;

float chroma(const Lab& c) { return std::hypot(c.a, c.b); }
float degrees_between_hues(const Lab& p, const Lab& q) {
  float d = std::abs(std::atan2(p.b, p.a) - std::atan2(q.b, q.a));
  if (d > std::numbers::pi_v<float>) d = 2 * std::numbers::pi_v<float> - d;
  return d * 180 / std::numbers::pi_v<float>;
}

PixelChoices choices_of(Byte r, Byte g, Byte b) {
  const auto& chip = chip_colours().lab;
  const Lab s = cielab(r, g, b);
  const bool grey = chroma(s) < neutral_chroma;
  PixelChoices p;
  int nearest = first_chip_colour;
  for (int c = first_chip_colour; c < 16; ++c) {
    p.difference[c] = static_cast<float>(ciede2000(s, chip[c]));
    if (p.difference[c] < p.difference[nearest]) nearest = c;
    if (chroma(chip[c]) < chip_neutral_chroma || (!grey && degrees_between_hues(s, chip[c]) <= hue_angle))
      p.allowed |= 1u << c;
  }
  if (!grey) p.allowed |= 1u << nearest;
  return p;
}

// The choices of colours recently seen, by a hash of their RGB to 6 bits a channel: CIEDE2000 to 15 colours costs
// far more than a picture's time allows, and a picture repeats its colours; neighbours 4 apart a channel differ
// by about 1 at most.
struct CachedChoices {
  std::uint32_t key = ~0u;  // none
  PixelChoices choices;
};
constexpr int cache_bits = 15;
}  // namespace

const PixelChoices& pixel_choices(Byte r, Byte g, Byte b) {
  static thread_local std::vector<CachedChoices> cache(std::size_t{1} << cache_bits);
  const std::uint32_t key = static_cast<std::uint32_t>(r >> 2) << 12 | static_cast<std::uint32_t>(g >> 2) << 6 | b >> 2;
  CachedChoices& slot = cache[(key * 2654435761u) >> (32 - cache_bits)];
  if (slot.key != key) {
    const auto centre = [](Byte v) { return static_cast<Byte>((v & ~3) | 2); };
    slot = {key, choices_of(centre(r), centre(g), centre(b))};
  }
  return slot.choices;
}
