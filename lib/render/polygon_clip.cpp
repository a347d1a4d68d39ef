#include "render/polygon_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "render/oplist.h"

namespace {
enum class Bound { near, left, right, bottom, top };

constexpr Bound bounds[] = {Bound::near, Bound::left, Bound::right, Bound::bottom, Bound::top};
static_assert(std::size(bounds) == bound_count);

bool inside(Bound b, const Xyz& p) {
  switch (b) {
    case Bound::near: return p.z >= z_near;
    case Bound::left: return p.x >= -p.z;
    case Bound::right: return p.x <= p.z;
    case Bound::bottom: return p.y >= -p.z;
    case Bound::top: return p.y <= p.z;
  }
  return true;
}

// Where the segment from p to q crosses the boundary.
Xyz crossing(Bound b, const Xyz& p, const Xyz& q) {
  double t = 0;
  switch (b) {
    case Bound::near: t = (z_near - p.z) / (q.z - p.z); break;
    case Bound::left: t = -(p.x + p.z) / ((q.x - p.x) + (q.z - p.z)); break;
    case Bound::right: t = -(p.z - p.x) / ((q.z - p.z) - (q.x - p.x)); break;
    case Bound::bottom: t = -(p.y + p.z) / ((q.y - p.y) + (q.z - p.z)); break;
    case Bound::top: t = -(p.z - p.y) / ((q.z - p.z) - (q.y - p.y)); break;
  }
  Xyz x = t <= 0 ? p : t >= 1 ? q : p + (q - p) * t;
  if (b == Bound::near) x.z = z_near;
  return x;
}

// One Sutherland-Hodgman pass; the output starts with the last input vertex when it is inside.
void plane_clip(const std::vector<Xyz>& in, std::vector<Xyz>& out, Bound b) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Xyz& prev = in[i == 0 ? n - 1 : i - 1];
    const Xyz& cur = in[i];
    const bool cur_in = inside(b, cur);
    if (inside(b, prev)) {
      out.push_back(prev);
      if (!cur_in) out.push_back(crossing(b, prev, cur));
    } else if (cur_in) {
      out.push_back(crossing(b, prev, cur));
    }
  }
}

// The corners of a run's box, taken to the view volume, must be outside by a margin far above the rounding of the
// transform and of the clipping passes before that bound. A run's box is finite, so a camera's corners need no
// division. The corners are kept coordinate by coordinate: a whole corner stored and read back as one 16-byte load
// stalls the store forwarding, which cost more than the transforms.
struct Corners {
  std::array<double, 8> x, y, z;
};

template <typename Transform>
double box_corners(const OpRun& run, Corners& corners, Transform transform) {
  double largest = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    const Xyz c =
        transform(Xyz(k & 1 ? run.high.x : run.low.x, k & 2 ? run.high.y : run.low.y, k & 4 ? run.high.z : run.low.z));
    corners.x[k] = c.x;
    corners.y[k] = c.y;
    corners.z[k] = c.z;
    largest = std::max({largest, std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
  }
  return largest;
}
}  // namespace

void clip(std::vector<Xyz>& a, std::vector<Xyz>& b, const ClipStart& start) {
  for (std::size_t pass = start.first; pass < bound_count; ++pass) {
    plane_clip(a, b, bounds[pass]);
    std::swap(a, b);
  }
}

bool out_of_view(const OpRun& run, const Matrix4& v, bool affine) {
  Corners c;
  const double largest = affine ? box_corners(run, c, [&](const Xyz& p) { return times_affine(v, p); })
                                : box_corners(run, c, [&](const Xyz& p) { return v * p; });
  const double m = 1e-9 * (1 + largest);
  unsigned outside_all = 31;
  for (std::size_t k = 0; k < 8; ++k)
    outside_all &= (c.z[k] < z_near - m ? 1u : 0u) | (c.x[k] < -c.z[k] - m ? 2u : 0u) |
                   (c.x[k] > c.z[k] + m ? 4u : 0u) | (c.y[k] < -c.z[k] - m ? 8u : 0u) |
                   (c.y[k] > c.z[k] + m ? 16u : 0u);
  return outside_all != 0;
}
