#include <array>

#include "railway/terrain.h"

// Outline points are appended last to first, so that afterwards relative index i names point i. The
// outlines run anticlockwise seen from above, which makes every surface below face up or outward.

namespace {
// References 0, step, 2 step, ... for a polygon through n of the newest vertices; n is at most 32 / step.
std::array<int, 32> every(int step) {
  std::array<int, 32> is{};
  for (int i = 0; i < 32; ++i) is[i] = i * step;
  return is;
}

Xyz at_height(const Pqz& point, double z) { return Pqz(point.p, point.q, z).to_xyz(); }
}  // namespace

WireOpList Lake::get_wireframe() const {
  const int n = outline.n();
  WireOpList ol;
  // The loop lies at the outline's own height, not the water's.
  for (int i = n - 1; i >= 0; --i) ol.vertex(outline.pqz[i].to_xyz());
  ol.col(col);
  for (int i = 0; i < n; ++i) ol.edge(i, (i + 1) % n);
  return ol;
}

PolygonOpList Lake::get_polygon() const {
  const int n = outline.n();
  PolygonOpList ol;
  for (int i = n - 1; i >= 0; --i) ol.vertex(at_height(outline.pqz[i], z));
  ol.col(col);
  ol.polygon(n, every(1).data());
  return ol;
}

WireOpList Peak::get_wireframe() const {
  const int n = outline.n();
  WireOpList ol;
  ol.vertex(Pqz(p_peak, q_peak, z_peak).to_xyz());
  for (int i = n - 1; i >= 0; --i) ol.vertex(outline.pqz[i].to_xyz());
  ol.col(col);
  for (int i = 0; i < n; ++i) ol.edge(i, n).edge(i, (i + 1) % n);
  return ol;
}

PolygonOpList Peak::get_polygon() const {
  const int n = outline.n();
  PolygonOpList ol;
  ol.vertex(Pqz(p_peak, q_peak, z_peak).to_xyz());
  // The foot sinks just below the ground square, so the ground never shows through the sides.
  for (int i = n - 1; i >= 0; --i) ol.vertex(at_height(outline.pqz[i], -0.01));
  for (int i = 0; i < n; ++i) ol.col(col + i % 3).polygon(i, (i + 1) % n, n);
  return ol;
}

namespace {
// Per point, last to first, the foot at the ground and the top at z_top: afterwards index 2i is top
// point i and 2i + 1 foot point i.
template <typename List>
List mesa_vertices(const Outline& foot, const Outline& top, double z_top) {
  List ol;
  for (int i = foot.n() - 1; i >= 0; --i) ol.vertex(at_height(foot.pqz[i], 0)).vertex(at_height(top.pqz[i], z_top));
  return ol;
}
}  // namespace

WireOpList Mesa::get_wireframe() const {
  const int n = outline.n();
  WireOpList ol = mesa_vertices<WireOpList>(outline, outline_top, z_top);
  ol.col(col);
  for (int i = 0; i < n; ++i) {
    const int k = (i + 1) % n;
    ol.edge(2 * i, 2 * i + 1).edge(2 * i, 2 * k).edge(2 * i + 1, 2 * k + 1);
  }
  return ol;
}

PolygonOpList Mesa::get_polygon() const {
  const int n = outline.n();
  PolygonOpList ol = mesa_vertices<PolygonOpList>(outline, outline_top, z_top);
  for (int i = 0; i < n; ++i) {
    const int k = (i + 1) % n;
    ol.col(col + i % 3).polygon(2 * i, 2 * i + 1, 2 * k + 1, 2 * k);
  }
  ol.col(col + 3).polygon(n, every(2).data());
  return ol;
}
