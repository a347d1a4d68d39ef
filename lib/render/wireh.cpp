/*
 * Appends boxes and open elliptic cylinders to a wireframe list, each as vertices followed by
 * edges that name them by age, 0 being the newest.
 */
#include "render/wireh.h"

#include "render/solid_vertices.h"

void cuboid(WireOpList& ol, double x0, double x1, double y0, double y1, double z0, double z1) {
  box_corners(ol, x0, x1, y0, y1, z0, z1);
  // Corner indices differ in one bit along an edge: by 1 along x, 2 along y and 4 along z.
  ol.edge(0, 1).edge(2, 3).edge(4, 5).edge(6, 7);
  ol.edge(0, 2).edge(1, 3).edge(4, 6).edge(5, 7);
  ol.edge(0, 4).edge(1, 5).edge(2, 6).edge(3, 7);
}

namespace {
// Per step: the first end's rim, the line along the axis, the second end's rim.
template <typename Point>
void wire_cyl(WireOpList& ol, int n, double a0, double a1, Point at) {
  // 3 and 2 are the previous step's points, 1 and 0 the new ones.
  ell_cyl_steps(ol, n, a0, a1, at, [&] { ol.edge(3, 1).edge(1, 0).edge(0, 2); });
}
}  // namespace

void x_ell_cyl(WireOpList& ol, double ry, double rz, double x0, double x1, int n) {
  wire_cyl(ol, n, x0, x1, [&](double x, double t) { return x_ell_point(ry, rz, x, t); });
}

void y_ell_cyl(WireOpList& ol, double rx, double rz, double y0, double y1, int n) {
  wire_cyl(ol, n, y0, y1, [&](double y, double t) { return y_ell_point(rx, rz, y, t); });
}

void z_ell_cyl(WireOpList& ol, double rx, double ry, double z0, double z1, int n) {
  wire_cyl(ol, n, z0, z1, [&](double z, double t) { return z_ell_point(rx, ry, z, t); });
}
