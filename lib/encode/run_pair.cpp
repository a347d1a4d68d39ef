#include "encode/run_pair.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>
#include <vector>

namespace {
// The share of a mix's grain charged: a grain of two colours a whole distance d apart, half and half, costs
// mix_grain * d * d / 4 at each pixel. Far below 1, as the eye averages neighbouring pixels: a grey half way
// between black and the light grey is then shown as their mix rather than as a flat colour of the wrong hue.
constexpr float mix_grain = 0.05f;

// The pairs of the chip's colours (a pair of one colour twice included), with what their cost needs.
struct Segment {
  int a, b;
  Lab d;  // from a to b
  float d2;
};
const std::vector<Segment>& segments() {
  static const std::vector<Segment> all = [] {
    const auto& ok = chip_colours().ok;
    std::vector<Segment> s;
    for (int a = first_chip_colour; a < 16; ++a) {
      for (int b = a; b < 16; ++b) {
        const Lab d{ok[b].l - ok[a].l, ok[b].a - ok[a].a, ok[b].b - ok[a].b};
        s.push_back({a, b, d, d.l * d.l + d.a * d.a + d.b * d.b});
      }
    }
    return s;
  }();
  return all;
}

// The cost of showing x by the segment's mix, and where x lies along it.
float mix_cost(const Lab& x, const Segment& s, float& along) {
  const Lab& pa = chip_colours().ok[s.a];
  const Lab v{x.l - pa.l, x.a - pa.a, x.b - pa.b};
  along = s.d2 > 0 ? std::clamp((v.l * s.d.l + v.a * s.d.a + v.b * s.d.b) / s.d2, 0.0f, 1.0f) : 0.0f;
  const Lab off{v.l - along * s.d.l, v.a - along * s.d.a, v.b - along * s.d.b};
  return off.l * off.l + off.a * off.a + off.b * off.b + mix_grain * along * (1 - along) * s.d2;
}

// The pairs that show the run's mean colour best: worth trying, as pixels' nearest colours may all lie on one
// side of a grey that two far colours mix well. Only pairs of allowed colours (by bit) count.
std::array<const Segment*, pairs_by_mean> best_for_mean(const Lab* run, unsigned allowed = ~0u) {
  Lab mean;
  for (int i = 0; i < 8; ++i) mean.l += run[i].l / 8, mean.a += run[i].a / 8, mean.b += run[i].b / 8;
  std::array<const Segment*, pairs_by_mean> best{};
  std::array<float, pairs_by_mean> costs;
  costs.fill(std::numeric_limits<float>::max());
  for (const Segment& s : segments()) {
    if (!(allowed >> s.a & allowed >> s.b & 1)) continue;
    float along;
    float cost = mix_cost(mean, s, along);
    const Segment* segment = &s;
    for (int k = 0; k < pairs_by_mean; ++k) {
      if (cost < costs[k]) std::swap(cost, costs[k]), std::swap(segment, best[k]);
    }
  }
  return best;
}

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

// The index in segments() of the pair a <= b.
int segment_index(int a, int b) {
  const int n = 16 - first_chip_colour, i = a - first_chip_colour, j = b - first_chip_colour;
  return i * n - i * (i - 1) / 2 + (j - i);
}
}  // namespace

std::vector<std::pair<Byte, Byte>> pairs_for_mean(const Lab* run, unsigned allowed) {
  std::vector<std::pair<Byte, Byte>> pairs;
  for (const Segment* s : best_for_mean(run, allowed))
    if (s) pairs.emplace_back(static_cast<Byte>(s->a), static_cast<Byte>(s->b));
  return pairs;
}

RunPair best_pair(const Lab* run, bool mixes) {
  const auto& ok = chip_colours().ok;
  RunPair best;
  float best_cost = std::numeric_limits<float>::max();
  std::array<float, 8> t{};
  const auto consider = [&](const Segment& s) {
    float cost = 0;
    for (int i = 0; i < 8 && cost < best_cost; ++i) {
      cost += mixes ? mix_cost(run[i], s, t[i]) : std::min(distance2(run[i], ok[s.a]), distance2(run[i], ok[s.b]));
    }
    if (cost >= best_cost) return;
    best_cost = cost;
    best.a = static_cast<Byte>(s.a);
    best.b = static_cast<Byte>(s.b);
    best.t = t;
  };
  if (mixes) {
    for (const Segment* s : best_for_mean(run)) consider(*s);
  }
  const unsigned mask = candidate_colours(run);
  for (unsigned am = mask; am; am &= am - 1) {
    for (unsigned bm = am; bm; bm &= bm - 1) {
      consider(segments()[segment_index(std::countr_zero(am), std::countr_zero(bm))]);
    }
  }
  return best;
}
