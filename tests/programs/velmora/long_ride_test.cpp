#include <gtest/gtest.h>

#include <fstream>

#include "apps/velmora/headless.h"
#include "ride/frame_loop.h"

namespace {
// Resident memory of this process in bytes.
long resident_bytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * 4096;
}

// Thousands of frames of a fast ride: no sanitizer finding, no leak at exit, and (where the allocator is the
// ordinary one) memory that stays flat once the first frames have warmed it up.
TEST(LongRide, FiveThousandFramesKeepMemoryFlat) {
  constexpr long frames = 5000;
  FrameLoop loop(hidden_viewers(), KeySource::script("GF"), false, nullptr);
  loop.set_frame_limit(frames);
  long warm = 0, last = 0;
  loop.on_frame([&](const FrameLoop& l) {
    if (l.frames() == 500) warm = resident_bytes();
    if (l.frames() == frames) last = resident_bytes();
  });
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(loop.frames(), frames);
// AddressSanitizer keeps freed memory aside, so it grows there: GCC says so with __SANITIZE_ADDRESS__, clang
// through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(VELMORA_ASAN)
  EXPECT_LT(last - warm, 4L << 20) << "resident memory grew from " << warm << " to " << last << " bytes";
#endif
}
}  // namespace
