#include "encode/stability.h"

#include <algorithm>
#include <cmath>

namespace {
// The root-mean-square Oklab distance between the runs of 8 pixels at a and b.
float run_distance(const Lab* a, const Lab* b) {
  float sum = 0;
  for (int i = 0; i < 8; ++i) sum += distance2(a[i], b[i]);
  return std::sqrt(sum / 8);
}

// A source change below this the eye does not see as a change.
constexpr float barely = 0.01f;
}  // namespace

int find_still_runs(const std::vector<Lab>& ok, std::vector<Lab>& reference, float threshold,
                    std::vector<bool>& still) {
  still.assign(picture_height * runs_per_line, false);
  int kept = 0;
  for (std::size_t run = 0; run < still.size(); ++run) {
    const std::size_t at = 8 * run;
    if (run_distance(&ok[at], &reference[at]) < threshold) {
      still[run] = true;
      ++kept;
    } else {
      std::copy_n(&ok[at], 8, &reference[at]);
    }
  }
  return kept;
}

int flickering_runs(const std::vector<Lab>& ok_before, const std::vector<Lab>& ok, const ChipPicture& before,
                    const ChipPicture& now) {
  int runs = 0;
  for (int y = 0; y < picture_height; ++y) {
    const Byte* a = before.line(y);
    const Byte* b = now.line(y);
    for (int x0 = 0; x0 < picture_width; x0 += 8) {
      if (std::equal(a + x0, a + x0 + 8, b + x0)) continue;
      const std::size_t at = static_cast<std::size_t>(y) * picture_width + x0;
      runs += run_distance(&ok_before[at], &ok[at]) < barely;
    }
  }
  return runs;
}
