#include "encode/perceived_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "encode/linear_light.h"
#include "encode/run_pair.h"

namespace {
constexpr int run_length = 8;

// Chroma counts less than lightness in the blur's distance: the colours a pixel allows keep its hue, and
// lightness carries the picture's structure.
constexpr float chroma_weight = 0.45f;
// What a pixel's own CIEDE2000 from its source weighs against the blur's distance: enough that a colour near the
// source is shown flat, as dithering it only adds grain, too little to stop a mix where no colour is near.
constexpr float own_weight = 0.0007f;
// What a pixel costs in a colour off its source's hue (pixel_choices.h): far more than any blur gains, so that
// a grey is never mixed of complementary colours, nor a dusk sky of magenta.
constexpr float off_hue = 1.0f;
// The share of a pattern's blur mixed in Oklab, as coded values mix, rather than as the light the screen emits:
// the measures that blur a picture's coded values (SSIM after the blur) count a mid grey of black and grey dots
// darker than its light, and a part of each keeps both close.
constexpr float coded_share = 0.55f;
// How much cheaper last frame's pair of a run counts.
constexpr float kept_discount = 0.45f;
// The plain and the blurred measures' aims in CIEDE2000, which weigh a run's two costs when it is shown flat or
// mixed, and about what one unit of the blur's distance (its root) is in CIEDE2000.
constexpr float plain_aim = 11.32f, blurred_aim = 8.55f, difference_per_distance = 165.0f;

// What a 2-pixel cell's lightness weighs against its mean target's: the eye, and the measures at half and quarter
// scale, see the means of neighbouring pixels, so a pattern whose cells follow the source's lightness shows its
// structure; the blur of single pixels alone lets a cell's mean drift. Its mean is mostly the light the screen
// emits (a quarter of it as coded values mix), as the blurred CIEDE2000 counts it.
constexpr float cell_weight = 1.0f, cell_coded_share = 0.25f;

// The lightness the eye sees of a 2-pixel cell in colours a and b, at [a * 16 + b].
const std::array<float, 256>& cell_lightness() {
  static const std::array<float, 256> table = [] {
    const auto& rgb = chip_colours().rgb;
    const auto& ok = chip_colours().ok;
    const auto light = [&](Byte x, Byte y, Byte ZEFRGB::*channel) {
      return 0.5f * static_cast<float>(linear_light(rgb[x].*channel) + linear_light(rgb[y].*channel));
    };
    std::array<float, 256> t{};
    for (Byte x = 0; x < 16; ++x) {
      for (Byte y = 0; y < 16; ++y) {
        const float emitted =
            oklab_of_linear(light(x, y, &ZEFRGB::r), light(x, y, &ZEFRGB::g), light(x, y, &ZEFRGB::b)).l;
        t[x * 16u + y] = (1 - cell_coded_share) * emitted + cell_coded_share * 0.5f * (ok[x].l + ok[y].l);
      }
    }
    return t;
  }();
  return table;
}
// What a cell of lightness l costs against its target's, t.
float cell_cost(float l, float t) { return cell_weight * (l - t) * (l - t); }
// The target's lightness of the cell ending at pixel i.
float cell_target(const Lab* target, int i) { return 0.5f * (target[i - 1].l + target[i].l); }

float distance(const Lab& p, const Lab& q) {
  const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
  return dl * dl + chroma_weight * (da * da + db * db);
}

float own_cost(const PixelChoices& p, int c) {
  return own_weight * p.difference[c] + ((p.allowed >> c & 1) ? 0.0f : off_hue);
}

// What each pixel of a run costs in each colour: shown flat (its blur that colour alone), and by itself.
struct RunCosts {
  std::array<std::array<float, 16>, run_length> flat, own;
  std::array<Byte, run_length> exact{};  // the chip's colour each pixel is, 0 for none
  unsigned allowed = 0;  // by bit, the colours any pixel allows
  RunCosts(const Lab* source, const PixelChoices* const* choices, const Lab* target) {
    const auto& ok = chip_colours().ok;
    for (int i = 0; i < run_length; ++i) {
      allowed |= choices[i]->allowed;
      for (int c = first_chip_colour; c < 16; ++c) {
        flat[i][c] = distance(ok[c], target[i]);
        own[i][c] = own_cost(*choices[i], c);
        if (ok[c] == source[i]) exact[i] = static_cast<Byte>(c);
      }
    }
  }
  // Whether every pixel is one of the chip's colours, two at most, which out then takes: no blur shows it better.
  bool shown_as_it_is(Byte* out) const {
    unsigned mask = 0;
    for (const Byte c : exact) mask |= 1u << c;
    if ((mask & 1) || std::popcount(mask) > 2) return false;
    std::copy(exact.begin(), exact.end(), out);
    return true;
  }
  // Each pixel's cheapest colour flat, by bit.
  unsigned nearest_colours() const {
    unsigned mask = 0;
    for (int i = 0; i < run_length; ++i) {
      int best = first_chip_colour;
      for (int c = first_chip_colour + 1; c < 16; ++c) {
        if (flat[i][c] + own[i][c] < flat[i][best] + own[i][best]) best = c;
      }
      mask |= 1u << best;
    }
    return mask;
  }
};

// The least cost of the run in colours a and b (0 and 1 in the pattern), by a pass keeping the cheapest way to end
// on each pair of last two colours; gives up once it passes bound, else pattern takes the choice.
float pattern_cost(const RunCosts& costs, const Lab* target, Byte left, Byte a, Byte b, float bound, Byte* pattern) {
  // blur(i)[k]: pixel i's cost when its blur holds k quarters of b: none, a quarter from a side, half from the
  // sides or the middle, ... Reckoned, as the cells' costs, when the pass reaches them: most pairs are given up early.
  const Lab &quarter = seen(b, a, a), &half = seen(b, a, b), &three_quarters = seen(a, b, b);
  const auto blur = [&](int i) {
    return std::array<float, 5>{costs.flat[i][a], distance(quarter, target[i]), distance(half, target[i]),
                                distance(three_quarters, target[i]), costs.flat[i][b]};
  };
  const auto& lightness = cell_lightness();
  const float cell_a = lightness[a * 16u + a], cell_ab = lightness[a * 16u + b], cell_b = lightness[b * 16u + b];
  // The cost of the cell ending at odd pixel i by how many pixels of b it holds.
  const auto cell = [&](int i) {
    const float t = cell_target(target, i);
    return std::array<float, 3>{cell_cost(cell_a, t), cell_cost(cell_ab, t), cell_cost(cell_b, t)};
  };
  const Byte colour[2] = {a, b};
  // cost[s]: the cheapest run so far ending on pixels (i-1, i) = (s >> 1, s & 1), the pixel i-1 charged.
  std::array<float, 4> cost;
  std::array<std::array<Byte, 4>, run_length> from{};
  {
    const std::array<float, 5> blur0 = left ? std::array<float, 5>{} : blur(0);
    const std::array<float, 3> cell1 = cell(1);
    for (int s = 0; s < 4; ++s) {
      const int p = s >> 1, q = s & 1;
      const float first = left ? distance(seen(left, colour[p], colour[q]), target[0]) : blur0[3 * p + q];
      cost[s] = costs.own[0][colour[p]] + costs.own[1][colour[q]] + first + cell1[p + q];
    }
  }
  for (int i = 2; i < run_length; ++i) {
    const std::array<float, 5> charged = blur(i - 1);
    const std::array<float, 3> cells = i % 2 ? cell(i) : std::array<float, 3>{};
    const float own[2] = {costs.own[i][a], costs.own[i][b]};
    std::array<float, 4> next;
    for (int s = 0; s < 4; ++s) {
      const int p = s >> 1, q = s & 1;
      // From (o, p) to (p, q): pixel i-1 = p is charged, its blur holding o + 2p + q quarters of b.
      const float via0 = cost[p] + charged[2 * p + q];
      const float via1 = cost[2 + p] + charged[1 + 2 * p + q];
      next[s] = (via1 < via0 ? via1 : via0) + own[q] + cells[p + q];
      from[i][s] = via1 < via0;
    }
    cost = next;
    if (std::min(std::min(cost[0], cost[1]), std::min(cost[2], cost[3])) >= bound) return bound;
  }
  // The last pixel's right neighbour is not chosen yet: taken as itself.
  int end = 0;
  float best = std::numeric_limits<float>::max();
  const std::array<float, 5> last = blur(run_length - 1);
  for (int s = 0; s < 4; ++s) {
    const float total = cost[s] + last[(s >> 1) + 3 * (s & 1)];
    if (total < best) best = total, end = s;
  }
  if (best >= bound) return bound;
  for (int i = run_length - 1, s = end; i >= 1; --i) {
    pattern[i] = colour[s & 1];
    if (i == 1) {
      pattern[0] = colour[s >> 1];
    } else {
      s = from[i][s] << 1 | (s >> 1);
    }
  }
  return best;
}
// What the eye sees at pixel i of a run shown as pattern, the last pixel's right neighbour taken as itself.
const Lab& seen_in_run(Byte left, const Byte* pattern, int i) {
  const Byte l = i > 0 ? pattern[i - 1] : left ? left : pattern[0];
  const Byte r = i + 1 < run_length ? pattern[i + 1] : pattern[i];
  return seen(l, pattern[i], r);
}
// The run in the pair of its pixels' nearest colours by CIEDE2000 that shows them best, each pixel in the nearer
// of the two it allows; false if some pixel allows neither.
bool flat_by_difference(const PixelChoices* const* choices, Byte* out) {
  constexpr float none = std::numeric_limits<float>::max();
  std::array<std::array<float, 16>, run_length> difference;
  unsigned nearest = 0;
  for (int i = 0; i < run_length; ++i) {
    int best = 0;
    difference[i][0] = none;
    for (int c = first_chip_colour; c < 16; ++c) {
      difference[i][c] = (choices[i]->allowed >> c & 1) ? choices[i]->difference[c] : none;
      if (difference[i][c] < difference[i][best]) best = c;
    }
    nearest |= 1u << best;
  }
  float best = none;
  int best_a = 0, best_b = 0;
  for (unsigned am = nearest; am; am &= am - 1) {
    for (unsigned bm = am; bm; bm &= bm - 1) {
      const int a = std::countr_zero(am), b = std::countr_zero(bm);
      float sum = 0;
      for (int i = 0; i < run_length; ++i) sum += std::min(difference[i][a], difference[i][b]);
      if (sum < best) best = sum, best_a = a, best_b = b;
    }
  }
  if (best == none) return false;
  for (int i = 0; i < run_length; ++i)
    out[i] = static_cast<Byte>(difference[i][best_a] <= difference[i][best_b] ? best_a : best_b);
  return true;
}
// What the run shown as pattern costs both measures, each against its aim: its pixels' CIEDE2000, and the
// distance of their blur from the target.
float measured_cost(const PixelChoices* const* choices, const Lab* target, Byte left, const Byte* pattern) {
  float plain = 0, blurred = 0;
  for (int i = 0; i < run_length; ++i) {
    plain += choices[i]->difference[pattern[i]];
    blurred += std::sqrt(distance(seen_in_run(left, pattern, i), target[i]));
  }
  return plain / plain_aim + difference_per_distance * blurred / blurred_aim;
}
// The cost of the run shown as pattern, as pattern_cost counts it.
float shown_cost(const RunCosts& costs, const Lab* target, Byte left, const Byte* pattern) {
  float cost = 0;
  const auto& lightness = cell_lightness();
  for (int i = 0; i < run_length; ++i) {
    cost += distance(seen_in_run(left, pattern, i), target[i]) + costs.own[i][pattern[i]];
    if (i % 2) cost += cell_cost(lightness[pattern[i - 1] * 16u + pattern[i]], cell_target(target, i));
  }
  return cost;
}
}  // namespace

const Lab& seen(Byte left, Byte c, Byte right) {
  static const std::vector<Lab> table = [] {
    const auto& rgb = chip_colours().rgb;
    const auto& ok = chip_colours().ok;
    std::vector<Lab> t(16 * 16 * 16);
    const auto light = [&](int colour, int channel) {
      const ZEFRGB& p = rgb[static_cast<std::size_t>(colour)];
      return static_cast<float>(linear_light(channel == 0 ? p.r : channel == 1 ? p.g : p.b));
    };
    for (int l = 0; l < 16; ++l) {
      for (int m = 0; m < 16; ++m) {
        for (int r = 0; r < 16; ++r) {
          float mixed[3];
          for (int k = 0; k < 3; ++k) mixed[k] = 0.25f * (light(l, k) + light(r, k)) + 0.5f * light(m, k);
          const Lab emitted = oklab_of_linear(mixed[0], mixed[1], mixed[2]);
          const auto coded = [&](float Lab::*part) {
            const float mean = 0.25f * (ok[l].*part + ok[r].*part) + 0.5f * ok[m].*part;
            return (1 - coded_share) * emitted.*part + coded_share * mean;
          };
          t[static_cast<std::size_t>(l * 256 + m * 16 + r)] = {coded(&Lab::l), coded(&Lab::a), coded(&Lab::b)};
        }
      }
    }
    return t;
  }();
  return table[static_cast<std::size_t>(left * 256 + c * 16 + right)];
}

void perceived_run(const Lab* source, const PixelChoices* const* choices, const Lab* target, Byte left,
                   const Byte* before, Byte* out) {
  const RunCosts costs(source, choices, target);
  if (costs.shown_as_it_is(out)) return;
  float best = std::numeric_limits<float>::max();
  const auto consider = [&](Byte a, Byte b) {
    std::array<Byte, run_length> pattern;
    const float cost = pattern_cost(costs, target, left, a, b, best, pattern.data());
    if (cost < best) {
      best = cost;
      std::copy(pattern.begin(), pattern.end(), out);
    }
  };
  // Last frame's run first, at a discount: a dither that shows the source about as well stays as it was rather
  // than crawl from frame to frame.
  if (before) {
    best = (1 - kept_discount) * shown_cost(costs, target, left, before);
    std::copy_n(before, run_length, out);
  }
  // The pairs that mix the run's mean first, of colours some pixel allows: often the best, they set a bound that
  // cuts the others short.
  const auto by_mean = pairs_for_mean(target, costs.allowed);
  for (const auto& [a, b] : by_mean) consider(a, b);
  const unsigned mask = costs.nearest_colours();
  for (unsigned am = mask; am; am &= am - 1) {
    for (unsigned bm = am; bm; bm &= bm - 1) {
      const auto pair = std::pair{static_cast<Byte>(std::countr_zero(am)), static_cast<Byte>(std::countr_zero(bm))};
      if (std::find(by_mean.begin(), by_mean.end(), pair) == by_mean.end()) consider(pair.first, pair.second);
    }
  }
  // The blur's pass favours a mix; the run is shown flat instead where that costs the two measures less.
  std::array<Byte, run_length> flat;
  if ((!before || !std::equal(out, out + run_length, before)) && flat_by_difference(choices, flat.data()) &&
      measured_cost(choices, target, left, flat.data()) <= measured_cost(choices, target, left, out))
    std::copy(flat.begin(), flat.end(), out);
}
