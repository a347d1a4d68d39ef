#include "encode/pixel_choices.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "encode/ciede2000.h"

namespace {
// Below this CIELAB chroma a source counts as grey: only the neutral chip colours may show it.
constexpr float neutral_chroma = 8.0f;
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

// The choices by RGB to 5 bits a channel, each made on first use: CIEDE2000 to 15 colours costs far more than a
// picture's time allows, and a picture repeats its colours. The sources of one entry lie within 4 a channel of
// its middle, far closer than the chip's colours lie to each other.
constexpr int bits = 5;
struct Entry {
  bool made = false;
  PixelChoices choices;
};
}  // namespace

const PixelChoices& pixel_choices(Byte r, Byte g, Byte b) {
  static thread_local std::vector<Entry> table(std::size_t{1} << (3 * bits));
  constexpr int drop = 8 - bits;
  const std::size_t key = static_cast<std::size_t>(r >> drop) << (2 * bits) |
                          static_cast<std::size_t>(g >> drop) << bits | static_cast<std::size_t>(b >> drop);
  Entry& entry = table[key];
  if (!entry.made) {
    // The middle of the entry's colours.
    const auto middle = [](Byte v) { return static_cast<Byte>((v >> drop << drop) | 1 << (drop - 1)); };
    entry = {true, choices_of(middle(r), middle(g), middle(b))};
  }
  return entry.choices;
}
