#include "encode/quality.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Rec. 601 luma of 8-bit RGB, 0 to 255.
double luma(Byte r, Byte g, Byte b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

constexpr int window = 8, step = 4;
// The usual constants, for luminance from 0 to 255.
constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
}  // namespace

double luminance_ssim(const SourcePicture& source, const ChipPicture& chip) {
  const auto& rgb = chip_colours().rgb;
  std::vector<double> a(picture_pixels), b(picture_pixels);
  for (int y = 0; y < picture_height; ++y) {
    const Byte* line = chip.line(y);
    for (int x = 0; x < picture_width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * picture_width + x;
      a[i] = luma(source.rgb[3 * i], source.rgb[3 * i + 1], source.rgb[3 * i + 2]);
      const ZEFRGB& c = rgb[line[x]];
      b[i] = luma(c.r, c.g, c.b);
    }
  }
  double sum = 0;
  int windows = 0;
  for (int y0 = 0; y0 + window <= picture_height; y0 += step) {
    for (int x0 = 0; x0 + window <= picture_width; x0 += step) {
      double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
      for (int y = y0; y < y0 + window; ++y) {
        for (int x = x0; x < x0 + window; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * picture_width + x;
          sa += a[i], sb += b[i], saa += a[i] * a[i], sbb += b[i] * b[i], sab += a[i] * b[i];
        }
      }
      constexpr double n = window * window;
      const double ma = sa / n, mb = sb / n;
      const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
      sum += (2 * ma * mb + c1) * (2 * cov + c2) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
      ++windows;
    }
  }
  return sum / windows;
}

double mean_delta_e(const SourcePicture& source, const ChipPicture& chip) {
  const auto& lab = chip_colours().lab;
  double sum = 0;
  for (int y = 0; y < picture_height; ++y) {
    const Byte* line = chip.line(y);
    for (int x = 0; x < picture_width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * picture_width + x;
      sum += std::sqrt(distance2(cielab(source.rgb[3 * i], source.rgb[3 * i + 1], source.rgb[3 * i + 2]),
                                 lab[line[x]]));
    }
  }
  return sum / picture_pixels;
}

std::string QualityTally::line() const {
  const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
  char text[160];
  std::snprintf(text, sizeof text, "ssim=%.4f delta_e=%.2f flicker=%.2f bytes=%.0f", ssim / n, delta_e / n,
                static_cast<double>(flicker) / n, static_cast<double>(bytes) / n);
  return text;
}
