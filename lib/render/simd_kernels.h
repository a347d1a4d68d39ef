#pragma once
// The polygon renderer's inner loops, two doubles at a time with SSE2 where base/simd.h says so, and their
// portable twins. Each SSE2 lane does a twin's operations in the twin's order, so both give the same bits; the
// unit test holds them to each other.
#include <cmath>
#include <cstddef>

#include "base/simd.h"
#include "render/matrix.h"
#include "render/pixel.h"
#include "render/xyz.h"

namespace simd_kernels {
// The SSE2 loads take a run of vertices as packed doubles.
static_assert(sizeof(Xyz) == 3 * sizeof(double));

// The plane nx x + ny y + nz z + d = 0.
struct Plane {
  double nx, ny, nz, d;
};

// Which side of the plane v is on: positive in front.
inline double side(const Plane& p, const Xyz& v) { return p.nx * v.x + p.ny * v.y + p.nz * v.z + p.d; }

namespace portable {
// Counts, for one plane, how many of a run of vertices are in front of it (side above 0).
class FrontCounter {
 public:
  explicit FrontCounter(const Plane& p) : p_(p) {}

  std::size_t count(const Xyz* v, std::size_t n) const {
    std::size_t n_front = 0;
    for (std::size_t i = 0; i < n; ++i) n_front += side(p_, v[i]) > 0;
    return n_front;
  }

 private:
  Plane p_;
};

// Whether a is within eps of b in x, y and z (NaN is not).
inline bool within(const Xyz& a, const Xyz& b, double eps) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// The pixel that view-volume point v falls on through viewport, rounded to the nearest and clamped to 0 to x_max
// and 0 to y_max.
inline void to_pixel(const Matrix4& viewport, int x_max, int y_max, const Xyz& v, int& x, int& y) {
  const Xyz s = viewport * v;
  x = ::to_pixel(s.x + 0.5, x_max);
  y = ::to_pixel(s.y + 0.5, y_max);
}
}  // namespace portable

#if defined(__SSE2__)
namespace sse2 {
class FrontCounter {
 public:
  explicit FrontCounter(const Plane& p)
      : p_(p), nx_(_mm_set1_pd(p.nx)), ny_(_mm_set1_pd(p.ny)), nz_(_mm_set1_pd(p.nz)), d_(_mm_set1_pd(p.d)) {}

  std::size_t count(const Xyz* v, std::size_t n) const {
    std::size_t n_front = 0, i = 0;
    // Two vertices at a time, lane by lane in side()'s order of operations.
    for (; i + 2 <= n; i += 2) {
      const double* xyz = &v[i].x;
      const __m128d xy0 = _mm_loadu_pd(xyz), z0x1 = _mm_loadu_pd(xyz + 2), y1z1 = _mm_loadu_pd(xyz + 4);
      const __m128d x = _mm_shuffle_pd(xy0, z0x1, 2), y = _mm_shuffle_pd(xy0, y1z1, 1),
                    z = _mm_shuffle_pd(z0x1, y1z1, 2);
      const __m128d s =
          _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(nx_, x), _mm_mul_pd(ny_, y)), _mm_mul_pd(nz_, z)), d_);
      const auto fronts = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(s, _mm_setzero_pd())));
      n_front += (fronts & 1) + (fronts >> 1);  // no popcount instruction in plain x86-64
    }
    for (; i < n; ++i) n_front += side(p_, v[i]) > 0;
    return n_front;
  }

 private:
  Plane p_;
  __m128d nx_, ny_, nz_, d_;  // in both lanes
};

// fabs as a cleared sign bit; NaN compares false, as in the twin.
inline bool within(const Xyz& a, const Xyz& b, double eps) {
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d e = _mm_set1_pd(eps);
  const __m128d xy = _mm_and_pd(_mm_sub_pd(_mm_loadu_pd(&a.x), _mm_loadu_pd(&b.x)), magnitude);
  const __m128d z = _mm_and_pd(_mm_sub_sd(_mm_load_sd(&a.z), _mm_load_sd(&b.z)), magnitude);
  return _mm_movemask_pd(_mm_cmplt_pd(xy, e)) == 3 && (_mm_movemask_pd(_mm_cmplt_sd(z, e)) & 1);
}

// x and y in the two lanes, each in operator*'s order of operations, and one division for both. Clamped as
// ::to_pixel does: maxpd gives its second operand, 0, for a NaN.
inline void to_pixel(const Matrix4& viewport, int x_max, int y_max, const Xyz& v, int& x, int& y) {
  const double(&m)[4][4] = viewport.m;
  const double v_w = m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3];
  const __m128d xy = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set_pd(m[1][0], m[0][0]), _mm_set1_pd(v.x)),
                                                      _mm_mul_pd(_mm_set_pd(m[1][1], m[0][1]), _mm_set1_pd(v.y))),
                                           _mm_mul_pd(_mm_set_pd(m[1][2], m[0][2]), _mm_set1_pd(v.z))),
                                _mm_set_pd(m[1][3], m[0][3]));
  const __m128d s = _mm_add_pd(_mm_div_pd(xy, _mm_set1_pd(v_w)), _mm_set1_pd(0.5));
  const __m128d clamped = _mm_min_pd(_mm_max_pd(s, _mm_setzero_pd()), _mm_set_pd(y_max, x_max));
  const __m128i pixel = _mm_cvttpd_epi32(clamped);
  x = _mm_cvtsi128_si32(pixel);
  y = _mm_cvtsi128_si32(_mm_srli_si128(pixel, 4));
}
}  // namespace sse2
#endif

#if VELMORA_USE_SSE2
using namespace sse2;
#else
using namespace portable;
#endif
}  // namespace simd_kernels
