#include "encode/method.h"

#include <algorithm>
#include <array>
#include <limits>

#include "chip/heal.h"
#include "encode/blended_run.h"
#include "encode/perceived_run.h"
#include "encode/run_pair.h"

namespace {
constexpr const char* names[] = {"baseline", "nearest", "blended", "ordered", "diffusion", "perceived"};

// The 8 x 8 ordered dither: a pixel takes the second colour of its pair where it lies past its threshold.
constexpr std::array<std::array<Byte, 8>, 8> bayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};
float threshold(int x, int y) { return (bayer[y % 8][x % 8] + 0.5f) / 64.0f; }

// Whether the run from (x0, y) keeps last frame's pixels, which it then takes into line.
bool kept(const StillRuns* keep, int x0, int y, Byte* line) {
  if (!keep || !keep->still[static_cast<std::size_t>(y) * runs_per_line + x0 / 8]) return false;
  std::copy_n(keep->previous.line(y) + x0, 8, line + x0);
  return true;
}

void baseline(const SourcePicture& source, ChipPicture& out, const StillRuns* keep) {
  const auto& rgb = chip_colours().rgb;
  for (int y = 0; y < picture_height; ++y) {
    Byte* line = out.line(y);
    const Byte* p = &source.rgb[3 * static_cast<std::size_t>(y) * picture_width];
    for (int x = 0; x < picture_width; ++x, p += 3) {
      int best = first_chip_colour, best_d = std::numeric_limits<int>::max();
      for (int c = first_chip_colour; c < 16; ++c) {
        const int dr = p[0] - rgb[c].r, dg = p[1] - rgb[c].g, db = p[2] - rgb[c].b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_d) best_d = d, best = c;
      }
      line[x] = static_cast<Byte>(best);
    }
  }
  vdp_heal(out.colours.data(), picture_width, picture_height);
  for (int y = 0; keep && y < picture_height; ++y)
    for (int x0 = 0; x0 < picture_width; x0 += 8) kept(keep, x0, y, out.line(y));
}

// Each run by its best pair: with dither, each pixel by where it lies between the two; else the nearer.
void by_pairs(const std::vector<Lab>& ok, ChipPicture& out, const StillRuns* keep, bool dither) {
  for (int y = 0; y < picture_height; ++y) {
    Byte* line = out.line(y);
    for (int x0 = 0; x0 < picture_width; x0 += 8) {
      if (kept(keep, x0, y, line)) continue;
      const Lab* run = &ok[static_cast<std::size_t>(y) * picture_width + x0];
      const RunPair pair = best_pair(run, dither);
      for (int i = 0; i < 8; ++i) {
        line[x0 + i] = dither ? (pair.t[i] > threshold(x0 + i, y) ? pair.b : pair.a) : nearer(run[i], pair.a, pair.b);
      }
    }
  }
}

void blended(const SourcePicture& source, const std::vector<Lab>& ok, ChipPicture& out, const StillRuns* keep) {
  for (int y = 0; y < picture_height; ++y) {
    Byte* line = out.line(y);
    for (int x0 = 0; x0 < picture_width; x0 += 8) {
      if (kept(keep, x0, y, line)) continue;
      const std::size_t at = static_cast<std::size_t>(y) * picture_width + x0;
      blended_run(&source.rgb[3 * at], &ok[at], line + x0);
    }
  }
}

// Floyd and Steinberg's shares of a pixel's error: 7/16 to the right, 3/16, 5/16 and 1/16 to the three below.
// The error carried is bounded, so that a colour the chip can't come near does not pile it up without end.
constexpr float most_error = 0.1f;
Lab bounded(const Lab& e) {
  return {std::clamp(e.l, -most_error, most_error), std::clamp(e.a, -most_error, most_error),
          std::clamp(e.b, -most_error, most_error)};
}
void add(Lab& to, const Lab& e, float share) {
  to.l += e.l * share;
  to.a += e.a * share;
  to.b += e.b * share;
}

void diffusion(const std::vector<Lab>& ok, ChipPicture& out, const StillRuns* keep) {
  const auto& chip = chip_colours().ok;
  // One spare entry each side, so that the edges need no tests.
  std::array<Lab, picture_width + 2> here{}, below{};
  std::array<Lab, 8> run;
  for (int y = 0; y < picture_height; ++y) {
    Byte* line = out.line(y);
    const Lab* src = &ok[static_cast<std::size_t>(y) * picture_width];
    for (int x0 = 0; x0 < picture_width; x0 += 8) {
      for (int i = 0; i < 8; ++i) {
        const Lab& e = here[x0 + i + 1];
        run[i] = {src[x0 + i].l + e.l, src[x0 + i].a + e.a, src[x0 + i].b + e.b};
      }
      const bool still = kept(keep, x0, y, line);
      const RunPair pair = still ? RunPair{} : best_pair(run.data(), true);
      for (int i = 0; i < 8; ++i) {
        const int x = x0 + i;
        const Lab& e = here[x + 1];
        const Lab want{src[x].l + e.l, src[x].a + e.a, src[x].b + e.b};
        const Byte c = still ? line[x] : nearer(want, pair.a, pair.b);
        line[x] = c;
        const Lab error = bounded({want.l - chip[c].l, want.a - chip[c].a, want.b - chip[c].b});
        add(here[x + 2], error, 7.0f / 16);
        add(below[x], error, 3.0f / 16);
        add(below[x + 1], error, 5.0f / 16);
        add(below[x + 2], error, 1.0f / 16);
      }
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), Lab{});
  }
}

// The share of what a line's pixels missed that the line below takes up, and the most it takes up: damped and
// bounded, so that an error the chip can't show does not build up down the picture. What was missed is carried
// twice: in Oklab, as the eye judges lightness (the chroma bounded tight, as a carried hue shows as coloured
// noise), and in light as the screen emits it, which a blur mixes; the line below aims at a blend of the two.
// Lines pair into 2 x 2 cells, whose means the eye (and the measures at coarser scales) sees: the second line of a
// cell takes up more of what the first missed than the next cell takes up of the cell above.
constexpr float carried_share = 0.55f, carried_share_between_cells = 0.45f;
constexpr float most_carried_lightness = 0.3f, most_carried_chroma = 0.02f, most_carried_light = 0.07f;
constexpr float by_light = 0.5f;

float carried(float share, float want, float got, float most) { return std::clamp(share * (want - got), -most, most); }

// Each chip colour's light, looked up for every pixel, worked out once.
const std::array<std::array<float, 3>, 16>& chip_colour_light() {
  static const std::array<std::array<float, 3>, 16> table = [] {
    const std::array<float, 256>& light = channel_light();
    std::array<std::array<float, 3>, 16> t;
    for (int c = 0; c < 16; ++c) {
      const ZEFRGB& p = chip_colours().rgb[c];
      t[c] = {light[p.r], light[p.g], light[p.b]};
    }
    return t;
  }();
  return table;
}

// Each run by how the eye sees it (perceived_run.h), towards its source plus a share of what the line above missed,
// as the eye mixes neighbouring lines too.
void perceived(const SourcePicture& source, const std::vector<Lab>& ok, ChipPicture& out, const StillRuns* keep) {
  const std::array<float, 256>& light = channel_light();
  const std::array<std::array<float, 3>, 16>& chip_light = chip_colour_light();
  std::array<Lab, picture_width> carried_ok{}, target;
  std::array<std::array<float, 3>, picture_width> carried_light{}, target_light;
  std::array<const PixelChoices*, picture_width> choices;
  for (int y = 0; y < picture_height; ++y) {
    Byte* line = out.line(y);
    const Lab* src = &ok[static_cast<std::size_t>(y) * picture_width];
    const Byte* rgb = &source.rgb[3 * static_cast<std::size_t>(y) * picture_width];
    for (int x = 0; x < picture_width; ++x) {
      const Byte* p = rgb + 3 * x;
      choices[x] = &pixel_choices(p[0], p[1], p[2]);
      for (int k = 0; k < 3; ++k)
        target_light[x][k] = light[p[k]] + carried_light[x][k];
      const Lab by_eye{src[x].l + carried_ok[x].l, src[x].a + carried_ok[x].a, src[x].b + carried_ok[x].b};
      const auto& t = target_light[x];
      const Lab emitted = quick_oklab_of_linear(std::max(0.0f, t[0]), std::max(0.0f, t[1]), std::max(0.0f, t[2]));
      const auto blend = [](float e, float l) { return (1 - by_light) * e + by_light * l; };
      target[x] = {blend(by_eye.l, emitted.l), blend(by_eye.a, emitted.a), blend(by_eye.b, emitted.b)};
    }
    for (int x0 = 0; x0 < picture_width; x0 += 8) {
      if (kept(keep, x0, y, line)) continue;
      const Byte* before = keep ? keep->previous.line(y) + x0 : nullptr;
      perceived_run(src + x0, &choices[static_cast<std::size_t>(x0)], &target[x0], x0 > 0 ? line[x0 - 1] : Byte{0},
                    before, line + x0);
    }
    const float share = y % 2 == 0 ? carried_share : carried_share_between_cells;
    for (int x = 0; x < picture_width; ++x) {
      const Byte l = line[x > 0 ? x - 1 : x], c = line[x], r = line[x + 1 < picture_width ? x + 1 : x];
      const Lab& shown = seen(l, c, r);
      const Lab& want = target[x];
      carried_ok[x] = {carried(share, want.l, shown.l, most_carried_lightness),
                       carried(share, want.a, shown.a, most_carried_chroma),
                       carried(share, want.b, shown.b, most_carried_chroma)};
      for (int k = 0; k < 3; ++k) {
        const float got = 0.25f * (chip_light[l][k] + chip_light[r][k]) + 0.5f * chip_light[c][k];
        carried_light[x][k] = carried(share, target_light[x][k], got, most_carried_light);
      }
    }
  }
}
}  // namespace

const char* method_name(Method method) { return names[static_cast<int>(method)]; }

std::optional<Method> method_named(std::string_view name) {
  for (const Method m : methods)
    if (name == method_name(m)) return m;
  return std::nullopt;
}

void convert_picture(Method method, const SourcePicture& source, const std::vector<Lab>& ok, ChipPicture& out,
                     const StillRuns* keep) {
  switch (method) {
    case Method::baseline: return baseline(source, out, keep);
    case Method::nearest: return by_pairs(ok, out, keep, false);
    case Method::blended: return blended(source, ok, out, keep);
    case Method::ordered: return by_pairs(ok, out, keep, true);
    case Method::diffusion: return diffusion(ok, out, keep);
    case Method::perceived: return perceived(source, ok, out, keep);
  }
}
