#include "encode/perceived_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "encode/run_pair.h"

namespace {
constexpr int run_length = 8;

float tune(const char* name, float fallback) {
  const char* v = std::getenv(name);
  return v ? static_cast<float>(std::atof(v)) : fallback;
}
// The share of a pixel's own distance to the source charged beside its blur's.
const float sharpness = tune("VM_SHARP", 0.3f);
// Chroma weighed against lightness.
const float chroma_weight = tune("VM_CHROMA", 1.0f);

const bool l1 = tune("VM_L1", 0) > 0;
float distance(const Lab& p, const Lab& q) {
  const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
  const float d = dl * dl + chroma_weight * (da * da + db * db);
  return l1 ? std::sqrt(d) : d;
}

Lab mix(const Lab& a, const Lab& b, float t) {
  return {a.l + t * (b.l - a.l), a.a + t * (b.a - a.a), a.b + t * (b.b - a.b)};
}

// The least cost of the run in colours a and b (0 and 1 in the pattern), by a pass keeping the cheapest way to end
// on each pair of last two colours; pattern takes the choice when wanted.
float pattern_cost(const Lab* source, const Lab* target, Byte left, Byte a, Byte b, float bound, Byte* pattern) {
  const auto& ok = chip_colours().ok;
  // blur[i][k]: pixel i's cost when its blur holds k quarters of b.
  std::array<std::array<float, 5>, run_length> blur;
  std::array<std::array<float, 2>, run_length> own;
  for (int i = 0; i < run_length; ++i) {
    for (int k = 0; k < 5; ++k) blur[i][k] = distance(mix(ok[a], ok[b], 0.25f * k), target[i]);
    own[i] = {sharpness * distance(ok[a], source[i]), sharpness * distance(ok[b], source[i])};
  }
  const Byte colour[2] = {a, b};
  // cost[s]: the cheapest run so far ending on pixels (i-1, i) = (s >> 1, s & 1), the pixel i-1 charged.
  std::array<float, 4> cost;
  std::array<std::array<Byte, 4>, run_length> from{};
  for (int s = 0; s < 4; ++s) {
    const int p = s >> 1, q = s & 1;
    const float first = left ? distance(seen(left, colour[p], colour[q]), target[0]) : blur[0][3 * p + q];
    cost[s] = own[0][p] + own[1][q] + first;
  }
  for (int i = 2; i < run_length; ++i) {
    std::array<float, 4> next;
    for (int s = 0; s < 4; ++s) {
      const int p = s >> 1, q = s & 1;
      // From (o, p) to (p, q): pixel i-1 = p is charged, its blur holding o + 2p + q quarters of b.
      const float via0 = cost[p] + blur[i - 1][2 * p + q];
      const float via1 = cost[2 + p] + blur[i - 1][1 + 2 * p + q];
      next[s] = (via1 < via0 ? via1 : via0) + own[i][q];
      from[i][s] = via1 < via0;
    }
    cost = next;
    if (std::min(std::min(cost[0], cost[1]), std::min(cost[2], cost[3])) >= bound) return bound;
  }
  // The last pixel's right neighbour is not chosen yet: taken as itself.
  int end = 0;
  float best = std::numeric_limits<float>::max();
  for (int s = 0; s < 4; ++s) {
    const float total = cost[s] + blur[run_length - 1][(s >> 1) + 3 * (s & 1)];
    if (total < best) best = total, end = s;
  }
  if (pattern && best < bound) {
    int s = end;
    for (int i = run_length - 1; i >= 1; --i) {
      pattern[i] = colour[s & 1];
      if (i == 1) {
        pattern[0] = colour[s >> 1];
      } else {
        s = from[i][s] << 1 | (s >> 1);
      }
    }
  }
  return best;
}
}  // namespace

void perceived_run(const Lab* source, const Lab* target, Byte left, Byte* out) {
  float best = std::numeric_limits<float>::max();
  const auto consider = [&](Byte a, Byte b) {
    std::array<Byte, run_length> pattern;
    const float cost = pattern_cost(source, target, left, a, b, best, pattern.data());
    if (cost < best) {
      best = cost;
      std::copy(pattern.begin(), pattern.end(), out);
    }
  };
  const unsigned mask = candidate_colours(target);
  for (unsigned am = mask; am; am &= am - 1) {
    for (unsigned bm = am; bm; bm &= bm - 1) {
      consider(static_cast<Byte>(std::countr_zero(am)), static_cast<Byte>(std::countr_zero(bm)));
    }
  }
  for (const auto& [a, b] : pairs_for_mean(target)) {
    if (!(mask >> a & mask >> b & 1)) consider(a, b);
  }
}
