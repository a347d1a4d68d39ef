#include <gtest/gtest.h>

#include "encode/method.h"
#include "encode/stability.h"
#include "unit/encode/pictures.h"

namespace {
// A soft diagonal gradient, plus a little noise of the frame's own.
SourcePicture gradient(unsigned frame, int wobble) {
  return painted([=](int x, int y) {
    const int n = static_cast<int>((x * 7919u + y * 104729u + frame * 31u) % 3u) - 1;
    return Rgb8{static_cast<Byte>(x + y / 3 + 2 + n * wobble), static_cast<Byte>(y + 40 + n * wobble),
                static_cast<Byte>(200 - x / 2)};
  });
}

struct Frame {
  std::vector<Lab> ok;
  ChipPicture chip;
};
Frame converted(Method method, const SourcePicture& source, const StillRuns* keep = nullptr) {
  Frame f;
  source_oklab(source, f.ok);
  convert_picture(method, source, f.ok, f.chip, keep);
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
  const Frame noisy = converted(Method::diffusion, gradient(1, 1));
  ASSERT_GT(changed_runs(first.chip, noisy.chip), 20);
  EXPECT_GT(flickering_runs(first.ok, noisy.ok, first.chip, noisy.chip), 20);
  std::vector<Lab> reference = first.ok;
  std::vector<bool> still;
  EXPECT_EQ(find_still_runs(noisy.ok, reference, 0.02f, still), picture_height * runs_per_line);
  const StillRuns keep{still, first.chip};
  const Frame kept = converted(Method::diffusion, gradient(1, 1), &keep);
  EXPECT_EQ(changed_runs(first.chip, kept.chip), 0);
  EXPECT_EQ(flickering_runs(first.ok, kept.ok, first.chip, kept.chip), 0);
  EXPECT_EQ(reference, first.ok);

  const SourcePicture turned = painted([](int x, int y) {
    return Rgb8{static_cast<Byte>(255 - x), static_cast<Byte>(255 - y), static_cast<Byte>(x / 2 + 40)};
  });
  const Frame fresh = converted(Method::diffusion, turned);
  EXPECT_EQ(find_still_runs(fresh.ok, reference, 0.02f, still), 0);
  EXPECT_EQ(reference, fresh.ok);
  const StillRuns none{still, first.chip};
  EXPECT_EQ(converted(Method::diffusion, turned, &none).chip, fresh.chip);
  // The picture changed, so its changed runs are no flicker.
  EXPECT_EQ(flickering_runs(first.ok, fresh.ok, first.chip, fresh.chip), 0);
}
}  // namespace
