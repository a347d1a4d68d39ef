#include "encode/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

std::vector<double> gaussian_weights(double sigma) {
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> w(static_cast<std::size_t>(2 * radius + 1));
  double sum = 0;
  for (int i = -radius; i <= radius; ++i)
    sum += w[static_cast<std::size_t>(i + radius)] = std::exp(-i * i / (2 * sigma * sigma));
  for (double& v : w) v /= sum;
  return w;
}

namespace {
// Blurs count runs of n values, each value `stride` from the next, runs `next` apart. Each run is copied with its
// edge values repeated radius times on both sides, so that the sum needs no test at the borders.
void blur_runs(std::vector<double>& plane, const std::vector<double>& w, int n, int count, int stride, int next,
               std::vector<double>& run) {
  const int radius = static_cast<int>(w.size() / 2), taps = static_cast<int>(w.size());
  run.resize(static_cast<std::size_t>(n + 2 * radius));
  for (int r = 0; r < count; ++r) {
    double* values = plane.data() + static_cast<std::ptrdiff_t>(r) * next;
    for (int i = -radius; i < n + radius; ++i)
      run[static_cast<std::size_t>(i + radius)] = values[static_cast<std::ptrdiff_t>(std::clamp(i, 0, n - 1)) * stride];
    for (int i = 0; i < n; ++i) {
      const double* around = run.data() + i;
      double sum = 0;
      for (int k = 0; k < taps; ++k) sum += w[static_cast<std::size_t>(k)] * around[k];
      values[static_cast<std::ptrdiff_t>(i) * stride] = sum;
    }
  }
}
}  // namespace

void gaussian_blur(std::vector<double>& plane, int width, int height, double sigma) {
  const std::vector<double> w = gaussian_weights(sigma);
  std::vector<double> run;
  blur_runs(plane, w, width, height, 1, width, run);
  blur_runs(plane, w, height, width, width, 1, run);
}
