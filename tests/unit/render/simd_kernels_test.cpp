#include "render/simd_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Each SSE2 kernel against its portable twin: both are compiled wherever the compiler offers SSE2, whichever one
// the build uses, and must agree on every value below.
#if defined(__SSE2__)
namespace {
using simd_kernels::Plane;
namespace portable = simd_kernels::portable;
namespace sse2 = simd_kernels::sse2;

constexpr double tiny = std::numeric_limits<double>::denorm_min();
constexpr double smallest_normal = std::numeric_limits<double>::min();

// Where signs, rounding and overflow go wrong: both zeros, the smallest doubles, neighbours of the renderer's
// epsilons, values equal to each other, and ones whose products overflow.
const double edge_values[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, 0.1, -3.0, 1e-10, std::nextafter(1e-10, 0.0), -1e-10, tiny, -tiny, smallest_normal,
    1e300, -1e300,
};

std::vector<Xyz> edge_points() {
  std::vector<Xyz> points;
  for (double x : edge_values)
    for (double y : edge_values)
      for (double z : edge_values) points.push_back({x, y, z});
  return points;
}

TEST(SimdKernels, FrontCountsAgreeOnEveryRunOfEdgePoints) {
  const Plane planes[] = {
      {0, 0, 1, 0},      {0, 0, -1, -0.0}, {1, 1, 1, 1},    {-0.0, 1, 0, 1e-10},
      {0.6, 0.8, 0, -1}, {1e300, 1, 0, 0}, {tiny, 0, 0, 0}, {0.1, 0.2, 0.3, -0.0},
  };
  const std::vector<Xyz> points = edge_points();
  for (const Plane& p : planes) {
    const portable::FrontCounter twin(p);
    const sse2::FrontCounter sse(p);
    // Every length up to 7 from every start: the pairs and the odd one left over.
    for (std::size_t n = 0; n <= 7; ++n)
      for (std::size_t at = 0; at + n <= points.size(); ++at)
        ASSERT_EQ(sse.count(points.data() + at, n), twin.count(points.data() + at, n))
            << "plane (" << p.nx << ", " << p.ny << ", " << p.nz << ", " << p.d << "), " << n << " from " << at;
  }
}

TEST(SimdKernels, FrontCountsTakeThePlaneItselfAsBehind) {
  const Xyz on_and_off[] = {{0, 0, 0}, {0, 0, -0.0}, {0, 0, tiny}, {0, 0, -tiny}, {5, 5, 1}};
  const Plane ground{0, 0, 1, 0};
  EXPECT_EQ(portable::FrontCounter(ground).count(on_and_off, 5), 2u);
  EXPECT_EQ(sse2::FrontCounter(ground).count(on_and_off, 5), 2u);
}

TEST(SimdKernels, WithinAgreesAndKeepsTheBoundOut) {
  constexpr double eps = 1e-10;
  struct Case {
    Xyz a, b;
    bool within;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, true},
      {{0, 0, 0}, {-0.0, -0.0, -0.0}, true},
      {{0, 0, 0}, {eps, 0, 0}, false},
      {{0, 0, 0}, {0, -eps, 0}, false},
      {{0, 0, 0}, {0, 0, eps}, false},
      {{0, 0, 0}, {std::nextafter(eps, 0.0), -std::nextafter(eps, 0.0), std::nextafter(eps, 0.0)}, true},
      {{tiny, -tiny, tiny}, {-tiny, tiny, -tiny}, true},
      {{1e300, 1e300, 1e300}, {-1e300, 1e300, 1e300}, false},
      {{1e300, 0, 0}, {1e300, 0, 0}, true},
      {{0.1, 0.2, 0.3}, {0.1, 0.2, 0.30000000001}, true},
      {{0.1, 0.2, 0.3}, {0.1, 0.2, 0.3000000002}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(portable::within(c.a, c.b, eps), c.within) << &c - cases;
    EXPECT_EQ(sse2::within(c.a, c.b, eps), c.within) << &c - cases;
  }
  const std::vector<Xyz> points = edge_points();
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    for (std::size_t j : {i, i + 1, points.size() - 1 - i})
      ASSERT_EQ(sse2::within(points[i], points[j], eps), portable::within(points[i], points[j], eps)) << i << ", " << j;
}

TEST(SimdKernels, ToPixelAgreesOnTheViewVolumesEdgesAndBeyond) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1, 1}, {2, 3}, {193, 129}, {768, 512}};
  // x / z and y / z at the volume's sides, inside them, just beyond them and far off; z near and far.
  const double across[] = {-1.0, 1.0, 0.0, -0.0, 0.5, -0.25, std::nextafter(1.0, 0.0), std::nextafter(-1.0, 0.0),
                           1 + 1e-12, -1 - 1e-12, 3.0, -1e300};
  const double depths[] = {1e-10, 0.1, 1.0, 7.0, 1e300};
  for (const Size& s : sizes) {
    const Matrix4 viewport = to_viewport(s.w, s.h);
    for (double z : depths)
      for (double fx : across)
        for (double fy : across) {
          const Xyz v(fx * z, fy * z, z);
          int sx = -1, sy = -1, px = -1, py = -1;
          sse2::to_pixel(viewport, s.w - 1, s.h - 1, v, sx, sy);
          portable::to_pixel(viewport, s.w - 1, s.h - 1, v, px, py);
          ASSERT_EQ(sx, px) << s.w << " x " << s.h << " at (" << v.x << ", " << v.y << ", " << v.z << ")";
          ASSERT_EQ(sy, py) << s.w << " x " << s.h << " at (" << v.x << ", " << v.y << ", " << v.z << ")";
          ASSERT_TRUE(px >= 0 && px < s.w && py >= 0 && py < s.h);
        }
    // The corners of the volume are the picture's.
    int x = -1, y = -1;
    sse2::to_pixel(viewport, s.w - 1, s.h - 1, {-1, -1, 1}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    sse2::to_pixel(viewport, s.w - 1, s.h - 1, {1, 1, 1}, x, y);
    EXPECT_EQ(x, s.w - 1);
    EXPECT_EQ(y, s.h - 1);
  }
}
}  // namespace
#endif
