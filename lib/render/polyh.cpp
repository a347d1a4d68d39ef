/*
 * Appends boxes, elliptic cylinder sides and flat caps to a polygon list: vertices go in first,
 * then faces that name them by age, 0 being the newest. No other vertex may therefore come between
 * a solid's vertices and its faces. Cylinder sides add one quad per angle step, while caps stream
 * their rim through PolygonBreaker, whose complete() has to follow the last point.
 */
#include "render/polyh.h"

#include "render/solid_vertices.h"

// Built at compile time, so other static initialisers can already read it.
constinit const std::array<int, 32> pbcd = [] {
  std::array<int, 32> t{};
  for (int i = 0; i < 32; ++i) t[i] = 31 - i;
  return t;
}();

namespace {
// The box's faces in pairs normal to x, y and z; set_col(axis) runs before each pair.
template <typename SetCol>
void box(PolygonOpList& ol, double x0, double x1, double y0, double y1, double z0, double z1, SetCol set_col) {
  box_corners(ol, x0, x1, y0, y1, z0, z1);
  set_col(0);
  ol.polygon(0, 4, 6, 2).polygon(1, 3, 7, 5);
  set_col(1);
  ol.polygon(0, 1, 5, 4).polygon(2, 6, 7, 3);
  set_col(2);
  ol.polygon(0, 2, 3, 1).polygon(4, 5, 7, 6);
}
}  // namespace

void cuboid(PolygonOpList& ol, double x0, double x1, double y0, double y1, double z0, double z1) {
  box(ol, x0, x1, y0, y1, z0, z1, [](int) {});
}

void cuboid(PolygonOpList& ol, double x0, double x1, double y0, double y1, double z0, double z1, int cx, int cy,
            int cz) {
  const int cols[3] = {cx, cy, cz};
  // cz is the last colour appended, so a caller sets its own again before adding plain solids.
  box(ol, x0, x1, y0, y1, z0, z1, [&](int axis) { ol.col(cols[axis]); });
}

namespace {
template <typename Point>
void poly_cyl(PolygonOpList& ol, int n, double a0, double a1, Point at) {
  // After a step, 3 and 2 are the previous points at a0 and a1, and 1 and 0 the new ones.
  ell_cyl_steps(ol, n, a0, a1, at, [&] { ol.polygon(0, 2, 3, 1); });
}

// Rising angles run the rim anticlockwise seen from the positive end of the axis.
template <typename Point>
void cap(PolygonOpList& ol, int n, int sense, Point at) {
  if (n < 1) return;
  PolygonBreaker breaker(ol);
  ell_steps(n, sense, [&](double t) { breaker.vertex(at(t)); });
  breaker.complete();
}
}  // namespace

void x_ell_cyl(PolygonOpList& ol, double ry, double rz, double x0, double x1, int n) {
  poly_cyl(ol, n, x0, x1, [&](double x, double t) { return x_ell_point(ry, rz, x, t); });
}

void y_ell_cyl(PolygonOpList& ol, double rx, double rz, double y0, double y1, int n) {
  poly_cyl(ol, n, y0, y1, [&](double y, double t) { return y_ell_point(rx, rz, y, t); });
}

void z_ell_cyl(PolygonOpList& ol, double rx, double ry, double z0, double z1, int n) {
  poly_cyl(ol, n, z0, z1, [&](double z, double t) { return z_ell_point(rx, ry, z, t); });
}

void x_ell_top(PolygonOpList& ol, double ry, double rz, double x, int n) {
  cap(ol, n, +1, [&](double t) { return x_ell_point(ry, rz, x, t); });
}

void x_ell_bot(PolygonOpList& ol, double ry, double rz, double x, int n) {
  cap(ol, n, -1, [&](double t) { return x_ell_point(ry, rz, x, t); });
}

void y_ell_top(PolygonOpList& ol, double rx, double rz, double y, int n) {
  cap(ol, n, +1, [&](double t) { return y_ell_point(rx, rz, y, t); });
}

void y_ell_bot(PolygonOpList& ol, double rx, double rz, double y, int n) {
  cap(ol, n, -1, [&](double t) { return y_ell_point(rx, rz, y, t); });
}

void z_ell_top(PolygonOpList& ol, double rx, double ry, double z, int n) {
  cap(ol, n, +1, [&](double t) { return z_ell_point(rx, ry, z, t); });
}

void z_ell_bot(PolygonOpList& ol, double rx, double ry, double z, int n) {
  cap(ol, n, -1, [&](double t) { return z_ell_point(rx, ry, z, t); });
}

void PolygonBreaker::vertex(const Xyz& p) {
  if (count == 0) {
    first = p;
    count = 1;
  } else if (count == 32) {
    // Sent before the new point is appended, which would push the oldest vertex out of the window;
    // exactly 32 points wait for complete().
    list.polygon(32, pbcd.data());
    list.vertex(first);
    count = 2;
  } else {
    ++count;
  }
  list.vertex(p);
}

void PolygonBreaker::complete() {
  // The offset picks the last count references: 5 points read entries 27 to 31, which hold 4, 3,
  // 2, 1, 0.
  if (count > 2) list.polygon(count, pbcd.data() + (32 - count));
}
