/*
 * Turns sRGB bytes and linear light into Oklab and CIELAB, and holds the chip's sixteen colours in
 * both spaces. Bytes pass through channel_light's table first, while the oklab_of_linear pair take
 * light directly and differ in nothing but their cube root. Both tables are built at first use and
 * then shared by reference; building the chip's colours calls the conversions, which build the
 * light table in turn.
 */
#include "encode/chip_colours.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "chip/palette.h"
#include "encode/linear_light.h"

const std::array<float, 256>& channel_light() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(linear_light(static_cast<Byte>(i)));
    return t;
  }();
  return table;
}

Lab oklab(Byte r8, Byte g8, Byte b8) {
  const auto& lin = channel_light();
  return oklab_of_linear(lin[r8], lin[g8], lin[b8]);
}

namespace {
// Each matrix row for l, m and s sums to 1, so a grey gives three equal roots; the last two rows
// below sum to 0, which leaves its a and b at about 0.
template <float (*root)(float)>
Lab oklab_by(float r, float g, float b) {
  const float l = root(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = root(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = root(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float exact_cube_root(float x) { return std::cbrt(x); }

// A cube root of x >= 0 from a guess by the float's bits (within 3.5%) and one of Newton's steps: within 1.3e-3
// of the root (measured from 1e-6 to 2).
float quick_cube_root(float x) {
  // A negative's sign bit would be divided into the exponent below, and zero would come out
  // slightly above 0.
  if (x <= 0) return 0;
  // Dividing the bits by 3 divides the exponent by 3, and the constant puts back the two thirds of
  // its bias lost. For x = 1 the guess is about 0.981, which the step below brings to 1.0004.
  const float y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) / 3 + 709921077u);
  return (2 * y + x / (y * y)) * (1.0f / 3);
}
}  // namespace

Lab oklab_of_linear(float r, float g, float b) { return oklab_by<exact_cube_root>(r, g, b); }
Lab quick_oklab_of_linear(float r, float g, float b) { return oklab_by<quick_cube_root>(r, g, b); }

Lab cielab(Byte r8, Byte g8, Byte b8) {
  const auto& lin = channel_light();
  const float r = lin[r8], g = lin[g8], b = lin[b8];
  // D65 white.
  const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
  const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
  const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
  // Both branches give 6/29 at the threshold, so the curve has no jump; black gives 16/116, hence
  // an L of 0.
  const auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
  const float fx = f(x), fy = f(y), fz = f(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

const ChipColours& chip_colours() {
  static const ChipColours colours = [] {
    // The bitmap serves to receive palette4's colours; its one pixel is not read.
    Bitmap window(1, 1, 8);
    palette4(window);
    ChipColours c;
    for (int i = 0; i < 16; ++i) {
      const ZEFRGB p = window.pal(i);
      c.rgb[i] = p;
      c.ok[i] = oklab(p.r, p.g, p.b);
      c.lab[i] = cielab(p.r, p.g, p.b);
    }
    return c;
  }();
  return colours;
}
