#pragma once
// Clipping the polygon renderer's polygons to the view volume: -z <= x <= z, -z <= y <= z and z >= z_near.
#include <bit>
#include <cstddef>
#include <vector>

#include "render/matrix.h"
#include "render/xyz.h"

struct OpRun;

inline constexpr double z_near = 1e-10;

// The five bounds, in the order the passes clip against them.
inline constexpr std::size_t bound_count = 5;

// Bit b set when p is outside bound b (NaN counts as outside, as in plane_clip).
inline unsigned outcode(const Xyz& p) {
  return (p.z >= z_near ? 0u : 1u) | (p.x >= -p.z ? 0u : 2u) | (p.x <= p.z ? 0u : 4u) | (p.y >= -p.z ? 0u : 8u) |
         (p.y <= p.z ? 0u : 16u);
}

// A polygon's vertices' outcodes, ORed and ANDed, tell where its clipping starts. A pass over a bound that every
// vertex is inside only turns the list by one vertex (plane_clip starts from the last), and one that every vertex
// is outside leaves nothing: the passes before the first bound with a vertex outside are done by turning the list
// by turn vertices, and when every vertex is outside that bound nothing is left. The result is the same to the
// last bit.
struct ClipStart {
  std::size_t first;  // the first pass to do, bound_count when none
  bool empty;

  ClipStart(unsigned outside_any, unsigned outside_all)
      : first(outside_any ? static_cast<std::size_t>(std::countr_zero(outside_any)) : bound_count),
        empty(first < bound_count && (outside_all >> first & 1u)) {}
  std::size_t turn(std::size_t n) const { return first % n; }
};

// Clips the polygon in a, already turned by start.turn(), to the view volume, b as scratch.
void clip(std::vector<Xyz>& a, std::vector<Xyz>& b, const ClipStart& start);

// Whether every vertex of the run lies outside one bound of the view volume through v, so that clipping leaves
// nothing of any of its polygons; affine when v is (is_affine).
bool out_of_view(const OpRun& run, const Matrix4& v, bool affine);
