#include "encode/chip_colours.h"

#include <gtest/gtest.h>

namespace {
// The quick conversion agrees with the exact one over the light's whole range, black included.
TEST(ChipColours, QuickOklabAgreesWithTheExact) {
  for (int r = 0; r <= 20; ++r) {
    for (int g = 0; g <= 20; ++g) {
      for (int b = 0; b <= 20; ++b) {
        // Fine steps near black, where the cube root is steepest.
        const auto light = [](int i) { return static_cast<float>(i * i) / 400.0f; };
        const Lab exact = oklab_of_linear(light(r), light(g), light(b));
        const Lab quick = quick_oklab_of_linear(light(r), light(g), light(b));
        EXPECT_NEAR(quick.l, exact.l, 5e-3) << r << " " << g << " " << b;
        EXPECT_NEAR(quick.a, exact.a, 5e-3) << r << " " << g << " " << b;
        EXPECT_NEAR(quick.b, exact.b, 5e-3) << r << " " << g << " " << b;
      }
    }
  }
}
}  // namespace
