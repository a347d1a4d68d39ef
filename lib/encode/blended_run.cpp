#include "encode/blended_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// CIELAB's distance keeps the hues but alone gives up the order of lightness that shapes the picture; Oklab's
// squared distance, added, keeps that order, as a pixel far off costs much more than one a little off. Scaled so
// that an Oklab distance of 0.1 costs 8 of CIELAB's units.
constexpr float oklab_weight = 800.0f;
// What a change of colour between neighbouring pixels costs, in the same units.
constexpr float change_cost = 5.0f;

constexpr int run_length = 8;
using Costs = std::array<float, 16>;  // by chip colour; colour 0 never used

void pixel_costs(const Byte* rgb, const Lab& ok, Costs& costs) {
  const auto& chip = chip_colours();
  const Lab lab = cielab(rgb[0], rgb[1], rgb[2]);
  for (int c = first_chip_colour; c < 16; ++c) {
    costs[c] = std::sqrt(distance2(lab, chip.lab[c])) + oklab_weight * distance2(ok, chip.ok[c]);
  }
}

// Each pixel's two cheapest colours: the pairs worth trying.
unsigned candidate_colours(const std::array<Costs, run_length>& costs) {
  unsigned mask = 0;
  for (const Costs& c : costs) {
    int best = first_chip_colour, second = first_chip_colour + 1;
    if (c[second] < c[best]) std::swap(best, second);
    for (int k = first_chip_colour + 2; k < 16; ++k) {
      if (c[k] < c[best]) {
        second = best;
        best = k;
      } else if (c[k] < c[second]) {
        second = k;
      }
    }
    mask |= 1u << best | 1u << second;
  }
  return mask;
}

// The least cost of showing the run in colours a and b, by a pass over its pixels keeping the cheapest way to end
// on each; gives up once it passes bound.
float pair_cost(const std::array<Costs, run_length>& costs, int a, int b, float bound) {
  float on_a = costs[0][a], on_b = costs[0][b];
  for (int i = 1; i < run_length && std::min(on_a, on_b) < bound; ++i) {
    const float next_a = costs[i][a] + std::min(on_a, on_b + change_cost);
    const float next_b = costs[i][b] + std::min(on_b, on_a + change_cost);
    on_a = next_a;
    on_b = next_b;
  }
  return std::min(on_a, on_b);
}

// The pattern of least cost in colours a and b, traced back from the last pixel.
void pair_pattern(const std::array<Costs, run_length>& costs, int a, int b, Byte* out) {
  std::array<float, run_length> on_a, on_b;
  on_a[0] = costs[0][a];
  on_b[0] = costs[0][b];
  for (int i = 1; i < run_length; ++i) {
    on_a[i] = costs[i][a] + std::min(on_a[i - 1], on_b[i - 1] + change_cost);
    on_b[i] = costs[i][b] + std::min(on_b[i - 1], on_a[i - 1] + change_cost);
  }
  bool b_here = on_b[run_length - 1] < on_a[run_length - 1];
  for (int i = run_length - 1; i >= 0; --i) {
    out[i] = static_cast<Byte>(b_here ? b : a);
    if (i > 0) b_here = b_here ? on_b[i - 1] <= on_a[i - 1] + change_cost : on_b[i - 1] + change_cost < on_a[i - 1];
  }
}
}  // namespace

void blended_run(const Byte* rgb, const Lab* ok, Byte* out) {
  std::array<Costs, run_length> costs;
  for (int i = 0; i < run_length; ++i) {
    // Flat areas repeat their pixels.
    if (i > 0 && std::memcmp(rgb + 3 * i, rgb + 3 * (i - 1), 3) == 0) {
      costs[i] = costs[i - 1];
    } else {
      pixel_costs(rgb + 3 * i, ok[i], costs[i]);
    }
  }
  const unsigned mask = candidate_colours(costs);
  int best_a = first_chip_colour, best_b = first_chip_colour;
  float best = std::numeric_limits<float>::max();
  for (unsigned am = mask; am; am &= am - 1) {
    for (unsigned bm = am; bm; bm &= bm - 1) {
      const int a = std::countr_zero(am), b = std::countr_zero(bm);
      const float cost = pair_cost(costs, a, b, best);
      if (cost < best) best = cost, best_a = a, best_b = b;
    }
  }
  pair_pattern(costs, best_a, best_b, out);
}
