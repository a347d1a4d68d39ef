#pragma once
#include <array>
#include <utility>
#include <vector>

#include "encode/chip_colours.h"

// The two colours of a run of 8 pixels that show it best, by Oklab distance. With mixes, a pixel between the two
// colours may be shown as a mix of them, by dithering, and is charged for its distance to the mix plus part of
// what the mix's grain costs the eye; without, each pixel is charged for its distance to the nearer colour.
struct RunPair {
  Byte a = first_chip_colour, b = first_chip_colour;
  // Where each pixel lies from a (0) to b (1), for the dither.
  std::array<float, 8> t{};
};
RunPair best_pair(const Lab* run, bool mixes);

// The pairs whose mixes show the run's mean colour best, as two far colours may mix a grey that none of the
// pixels' nearest colours comes near; of the allowed colours (by bit) alone, fewer where they make fewer pairs.
inline constexpr int pairs_by_mean = 3;
std::vector<std::pair<Byte, Byte>> pairs_for_mean(const Lab* run, unsigned allowed);

// The nearer of a and b to x.
inline Byte nearer(const Lab& x, Byte a, Byte b) {
  const auto& ok = chip_colours().ok;
  return distance2(x, ok[a]) <= distance2(x, ok[b]) ? a : b;
}
