#include "encode/quality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "encode/ciede2000.h"
#include "encode/gaussian_blur.h"
#include "encode/linear_light.h"

namespace {
using Plane = std::vector<double>;

// Value x, y of a plane width values wide, top line first.
std::size_t at(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Rec. 601 luma of 8-bit RGB, 0 to 255.
double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

constexpr double blur_sigma = 1.0;
constexpr int window = 8, step = 4;
// The usual constants, for luminance from 0 to 255.
constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);

// Means over the windows of SSIM and of its contrast and structure term alone.
struct SsimMeans {
  double ssim = 0, contrast_structure = 0;
};

SsimMeans ssim_means(const Plane& a, const Plane& b, int width, int height) {
  SsimMeans means;
  int windows = 0;
  for (int y0 = 0; y0 + window <= height; y0 += step) {
    for (int x0 = 0; x0 + window <= width; x0 += step) {
      double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
      for (int y = y0; y < y0 + window; ++y) {
        for (int x = x0; x < x0 + window; ++x) {
          const std::size_t i = at(x, y, width);
          sa += a[i], sb += b[i], saa += a[i] * a[i], sbb += b[i] * b[i], sab += a[i] * b[i];
        }
      }
      constexpr double n = window * window;
      const double ma = sa / n, mb = sb / n;
      const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
      const double cs = (2 * cov + c2) / (va + vb + c2);
      means.ssim += (2 * ma * mb + c1) / (ma * ma + mb * mb + c1) * cs;
      means.contrast_structure += cs;
      ++windows;
    }
  }
  means.ssim /= windows;
  means.contrast_structure /= windows;
  return means;
}

// The plane at half the width and height, each value the mean of 2 x 2.
Plane halved(const Plane& p, int width, int height) {
  const int w = width / 2, h = height / 2;
  Plane half(at(0, h, w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = at(2 * x, 2 * y, width), below = i + static_cast<std::size_t>(width);
      half[at(x, y, w)] = (p[i] + p[i + 1] + p[below] + p[below + 1]) / 4;
    }
  }
  return half;
}

// The five-scale weights of Wang, Simoncelli and Bovik's MS-SSIM, the finest three kept and scaled to sum to 1.
constexpr std::array<double, 3> scale_weights = [] {
  constexpr double w1 = 0.0448, w2 = 0.2856, w3 = 0.3001, sum = w1 + w2 + w3;
  return std::array<double, 3>{w1 / sum, w2 / sum, w3 / sum};
}();

// Contrast and structure at the finer scales, the whole SSIM at the coarsest; a term below 0 (structure
// reversed) counts as 0, as its power would not be a number.
double multi_scale_ssim(Plane a, Plane b) {
  int width = picture_width, height = picture_height;
  double product = 1;
  for (std::size_t scale = 0; scale < scale_weights.size(); ++scale) {
    const SsimMeans m = ssim_means(a, b, width, height);
    const bool coarsest = scale + 1 == scale_weights.size();
    product *= std::pow(std::max(0.0, coarsest ? m.ssim : m.contrast_structure), scale_weights[scale]);
    if (!coarsest) {
      a = halved(a, width, height), b = halved(b, width, height);
      width /= 2, height /= 2;
    }
  }
  return product;
}

// One picture as planes: luma and linear light per channel, top line first.
struct Planes {
  Plane luma = Plane(picture_pixels);
  std::array<Plane, 3> light{Plane(picture_pixels), Plane(picture_pixels), Plane(picture_pixels)};

  void set(std::size_t i, Byte r, Byte g, Byte b) {
    luma[i] = ::luma(r, g, b);
    light[0][i] = linear_light(r), light[1][i] = linear_light(g), light[2][i] = linear_light(b);
  }
  void blur() {
    gaussian_blur(luma, picture_width, picture_height, blur_sigma);
    for (Plane& p : light) gaussian_blur(p, picture_width, picture_height, blur_sigma);
  }
  Lab lab(std::size_t i) const { return cielab_of_linear(light[0][i], light[1][i], light[2][i]); }
};

Planes source_planes(const SourcePicture& source) {
  Planes p;
  for (std::size_t i = 0; i < picture_pixels; ++i)
    p.set(i, source.rgb[3 * i], source.rgb[3 * i + 1], source.rgb[3 * i + 2]);
  return p;
}

Planes chip_planes(const ChipPicture& chip) {
  const auto& rgb = chip_colours().rgb;
  Planes p;
  for (int y = 0; y < picture_height; ++y) {
    const Byte* line = chip.line(y);
    for (int x = 0; x < picture_width; ++x) {
      const ZEFRGB& c = rgb[line[x]];
      p.set(at(x, y, picture_width), c.r, c.g, c.b);
    }
  }
  return p;
}

// Mean deltaE 1976 and CIEDE2000 per pixel of the pictures as they are: the chip's colours are the palette's own.
struct ColourDifferences {
  double delta_e = 0, de2000 = 0;
};

ColourDifferences colour_differences(const SourcePicture& source, const ChipPicture& chip) {
  const auto& lab = chip_colours().lab;
  ColourDifferences d;
  for (int y = 0; y < picture_height; ++y) {
    const Byte* line = chip.line(y);
    for (int x = 0; x < picture_width; ++x) {
      const std::size_t i = at(x, y, picture_width);
      const Lab s = cielab(source.rgb[3 * i], source.rgb[3 * i + 1], source.rgb[3 * i + 2]), &c = lab[line[x]];
      d.delta_e += std::sqrt(distance2(s, c));
      d.de2000 += ciede2000(s, c);
    }
  }
  d.delta_e /= picture_pixels, d.de2000 /= picture_pixels;
  return d;
}

double mean_ciede2000(const Planes& a, const Planes& b) {
  double sum = 0;
  for (std::size_t i = 0; i < picture_pixels; ++i) sum += ciede2000(a.lab(i), b.lab(i));
  return sum / picture_pixels;
}
}  // namespace

double luminance_ssim(const SourcePicture& source, const ChipPicture& chip) {
  return ssim_means(source_planes(source).luma, chip_planes(chip).luma, picture_width, picture_height).ssim;
}

double mean_delta_e(const SourcePicture& source, const ChipPicture& chip) {
  return colour_differences(source, chip).delta_e;
}

PictureMeasures measure_picture(const SourcePicture& source, const ChipPicture& chip) {
  Planes a = source_planes(source), b = chip_planes(chip);
  PictureMeasures m;
  m.ssim = ssim_means(a.luma, b.luma, picture_width, picture_height).ssim;
  m.ms_ssim = multi_scale_ssim(a.luma, b.luma);
  const ColourDifferences d = colour_differences(source, chip);
  m.delta_e = d.delta_e, m.de2000 = d.de2000;
  a.blur(), b.blur();
  m.ssim_blur = ssim_means(a.luma, b.luma, picture_width, picture_height).ssim;
  m.de2000_blur = mean_ciede2000(a, b);
  return m;
}

void QualityTally::add(const PictureMeasures& m) {
  ssim += m.ssim, ssim_blur += m.ssim_blur, ms_ssim += m.ms_ssim;
  delta_e += m.delta_e, de2000 += m.de2000, de2000_blur += m.de2000_blur;
}

std::string QualityTally::line() const {
  const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
  char text[240];
  std::snprintf(text, sizeof text,
                "ssim=%.4f ssim_blur=%.4f ms_ssim=%.4f delta_e=%.2f de2000=%.2f de2000_blur=%.2f flicker=%.2f "
                "bytes=%.0f",
                ssim / n, ssim_blur / n, ms_ssim / n, delta_e / n, de2000 / n, de2000_blur / n,
                static_cast<double>(flicker) / n, static_cast<double>(bytes) / n);
  return text;
}
