#include <gtest/gtest.h>

#include "compiler/encode/method.h"
#include "compiler/encode/pictures.h"
#include "compiler/encode/stability.h"

namespace {
// A soft diagonal gradient, plus a little noise of the frame's own.
SourcePicture gradient(unsigned frame, int wobble) {
  return painted([=](int x, int y) {
    const int n = static_cast<int>((x * 7919u + y * 104729u + frame * 31u) % 3u) - 1;
    return Rgb8{static_cast<Byte>(x + y / 2 + n * wobble), static_cast<Byte>(y + 40 + n * wobble),
                static_cast<Byte>(200 - x / 2)};
  });
}

struct Frame {
  std::vector<Lab> ok;
  ChipPicture chip;
};
Frame converted(Method method, const SourcePicture& source) {
  Frame f;
  source_oklab(source, f.ok);
  convert_picture(method, source, f.ok, f.chip);
  return f;
}

long changed_runs(const ChipPicture& a, const ChipPicture& b) {
  long runs = 0;
  for (int y = 0; y < picture_height; ++y)
    for (int x0 = 0; x0 < picture_width; x0 += 8)
      runs += !std::equal(a.line(y) + x0, a.line(y) + x0 + 8, b.line(y) + x0);
  return runs;
}

// Noise of a level a channel changes runs of the error-diffused picture all over; kept still, none changes. A
// change the eye sees (the gradient turned around) comes through whole, and becomes the runs' new reference.
TEST(Stability, StillAreasKeepTheirRunsAndRealChangesComeThrough) {
  const Frame first = converted(Method::diffusion, gradient(0, 1));
  Frame noisy = converted(Method::diffusion, gradient(1, 1));
  ASSERT_GT(changed_runs(first.chip, noisy.chip), 20);
  EXPECT_GT(flickering_runs(first.ok, noisy.ok, first.chip, noisy.chip), 20);
  std::vector<Lab> reference = first.ok;
  keep_still_runs(noisy.ok, reference, first.chip, noisy.chip, 0.02f);
  EXPECT_EQ(changed_runs(first.chip, noisy.chip), 0);
  EXPECT_EQ(flickering_runs(first.ok, noisy.ok, first.chip, noisy.chip), 0);

  const SourcePicture turned = painted([](int x, int y) {
    return Rgb8{static_cast<Byte>(255 - x), static_cast<Byte>(255 - y), static_cast<Byte>(x / 2 + 40)};
  });
  Frame moved = converted(Method::diffusion, turned);
  const ChipPicture fresh = moved.chip;
  EXPECT_EQ(keep_still_runs(moved.ok, reference, first.chip, moved.chip, 0.02f), 0);
  EXPECT_EQ(moved.chip, fresh);
  EXPECT_EQ(reference, moved.ok);
  // The picture changed, so its changed runs are no flicker.
  EXPECT_EQ(flickering_runs(first.ok, moved.ok, first.chip, moved.chip), 0);
}
}  // namespace
