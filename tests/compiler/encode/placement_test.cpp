#include <gtest/gtest.h>

#include "compiler/encode/placement.h"

namespace {
// Padded, the whole frame shows in the 3:2 picture, centred; cropped, it fills the picture and its middle shows.
TEST(Placement, KeepsTheShapePaddedOrCropped) {
  const struct {
    int width, height;
    double pixel_aspect;
    bool crop;
    Placement expected;
  } cases[] = {
      {640, 480, 1.0, false, {171, 128, 10, 0}},     // 4:3: bars left and right
      {640, 480, 1.0, true, {192, 144, 0, -8}},      // 8 lines cut top and bottom
      {1920, 1080, 1.0, false, {192, 108, 0, 10}},   // 16:9: bars above and below
      {1920, 1080, 1.0, true, {228, 128, -18, 0}},   // 18 columns cut each side
      {720, 576, 16.0 / 15, false, {171, 128, 10, 0}},  // wide pixels: a 4:3 picture
      {192, 128, 1.0, false, {192, 128, 0, 0}},
      {192, 128, 1.0, true, {192, 128, 0, 0}},
      {4000, 1, 1.0, false, {192, 1, 0, 63}},        // never thinner than a line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place(c.width, c.height, c.pixel_aspect, c.crop), c.expected)
        << c.width << "x" << c.height << (c.crop ? " cropped" : " padded");
  }
}
}  // namespace
