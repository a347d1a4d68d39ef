#include "compiler/encode/run_pair.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {
// The share of a mix's grain charged: a grain of two colours a whole distance d apart, half and half, costs
// mix_grain * d * d / 4 at each pixel. Below 1, as the eye averages neighbouring pixels.
constexpr float mix_grain = 0.5f;

// Colours worth trying for the run: each pixel's nearest two.
unsigned candidate_colours(const Lab* run) {
  const auto& ok = chip_colours().ok;
  unsigned mask = 0;
  for (int i = 0; i < 8; ++i) {
    int best = first_chip_colour, second = first_chip_colour;
    float d_best = std::numeric_limits<float>::max(), d_second = d_best;
    for (int c = first_chip_colour; c < 16; ++c) {
      const float d = distance2(run[i], ok[c]);
      if (d < d_best) {
        second = best;
        d_second = d_best;
        best = c;
        d_best = d;
      } else if (d < d_second) {
        second = c;
        d_second = d;
      }
    }
    mask |= 1u << best | 1u << second;
  }
  return mask;
}

// The cost of showing the run with a and b, and where each pixel lies between them.
float pair_cost(const Lab* run, int a, int b, std::array<float, 8>& t) {
  const auto& ok = chip_colours().ok;
  const Lab& pa = ok[a];
  const Lab d{ok[b].l - pa.l, ok[b].a - pa.a, ok[b].b - pa.b};
  const float d2 = d.l * d.l + d.a * d.a + d.b * d.b;
  float cost = 0;
  for (int i = 0; i < 8; ++i) {
    const Lab v{run[i].l - pa.l, run[i].a - pa.a, run[i].b - pa.b};
    const float along = d2 > 0 ? std::clamp((v.l * d.l + v.a * d.a + v.b * d.b) / d2, 0.0f, 1.0f) : 0.0f;
    const Lab off{v.l - along * d.l, v.a - along * d.a, v.b - along * d.b};
    cost += off.l * off.l + off.a * off.a + off.b * off.b + mix_grain * along * (1 - along) * d2;
    t[i] = along;
  }
  return cost;
}
}  // namespace

RunPair best_pair(const Lab* run) {
  const unsigned mask = candidate_colours(run);
  RunPair best;
  float best_cost = std::numeric_limits<float>::max();
  std::array<float, 8> t;
  for (unsigned am = mask; am; am &= am - 1) {
    const int a = std::countr_zero(am);
    for (unsigned bm = am; bm; bm &= bm - 1) {
      const int b = std::countr_zero(bm);
      const float cost = pair_cost(run, a, b, t);
      if (cost < best_cost) {
        best_cost = cost;
        best.a = static_cast<Byte>(a);
        best.b = static_cast<Byte>(b);
        best.t = t;
      }
    }
  }
  return best;
}
