#include <gtest/gtest.h>

#include "compiler/encode/placement.h"

namespace {
// Padded, the whole frame shows in the 3:2 picture, centred; cropped, its middle fills the picture. Either way
// what is scaled stays within the frame and the picture, whatever shape the frame claims.
TEST(Placement, KeepsTheShapePaddedOrCroppedWithinThePicture) {
  const PixelRect all{0, 0, 192, 128};
  const struct {
    int width, height;
    double pixel_aspect;
    bool crop;
    Placement expected;
  } cases[] = {
      {640, 480, 1.0, false, {{0, 0, 640, 480}, {10, 0, 171, 128}}},     // 4:3: bars left and right
      {640, 480, 1.0, true, {{0, 26, 640, 427}, all}},                   // 8 picture lines cut top and bottom
      {1920, 1080, 1.0, false, {{0, 0, 1920, 1080}, {0, 10, 192, 108}}}, // 16:9: bars above and below
      {1920, 1080, 1.0, true, {{150, 0, 1620, 1080}, all}},              // 18 picture columns cut each side
      {720, 576, 16.0 / 15, false, {{0, 0, 720, 576}, {10, 0, 171, 128}}},  // wide pixels: a 4:3 picture
      {192, 128, 1.0, false, {{0, 0, 192, 128}, all}},
      {192, 128, 1.0, true, {{0, 0, 192, 128}, all}},
      {4000, 1, 1.0, false, {{0, 0, 4000, 1}, {0, 63, 192, 1}}},         // never thinner than a line
      // Shapes that once asked for gigabytes of scaled picture: a line of the frame at least, scaled to fill.
      {1, 20000, 1.0, true, {{0, 9999, 1, 1}, all}},
      {160, 120, 1e-5, true, {{0, 59, 160, 1}, all}},
      {160, 120, 1e-6, true, {{0, 59, 160, 1}, all}},
      {160, 120, 1e6, true, {{79, 0, 1, 120}, all}},
      {160, 120, 1e-6, false, {{0, 0, 160, 120}, {95, 0, 1, 128}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place(c.width, c.height, c.pixel_aspect, c.crop), c.expected)
        << c.width << "x" << c.height << " aspect " << c.pixel_aspect << (c.crop ? " cropped" : " padded");
  }
}
}  // namespace
