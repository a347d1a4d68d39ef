#pragma once
#include <array>

#include "render/bitmap.h"

// Colours as the eye compares them. Oklab (L from 0 to 1) chooses colours, where equal distances look about
// equally different; CIELAB (L from 0 to 100) measures them, as deltaE is quoted in CIELAB.
struct Lab {
  float l = 0, a = 0, b = 0;
  bool operator==(const Lab&) const = default;
};
inline float distance2(const Lab& p, const Lab& q) {
  const float dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
  return dl * dl + da * da + db * db;
}

// Each sRGB channel value's linear light (linear_light.h), as a float.
const std::array<float, 256>& channel_light();
// sRGB bytes to Oklab, through that table.
Lab oklab(Byte r, Byte g, Byte b);
// Linear sRGB light (0 to 1 a channel) to Oklab.
Lab oklab_of_linear(float r, float g, float b);
// The same, several times faster and good to about 5e-3 (the light at least 0): for a value each pixel of each
// frame needs, where that is close enough.
Lab quick_oklab_of_linear(float r, float g, float b);
// sRGB bytes to CIELAB under D65.
Lab cielab(Byte r, Byte g, Byte b);

// The chip's colours as velmora's "VM Colour" window shows them (palette4), and in both spaces. Colour 0 is
// transparent (the backdrop shows through), so pictures use black as colour 1.
struct ChipColours {
  std::array<ZEFRGB, 16> rgb;
  std::array<Lab, 16> ok;
  std::array<Lab, 16> lab;
};
const ChipColours& chip_colours();
inline constexpr int first_chip_colour = 1;
