#pragma once
#include <array>

#include "render/oplist.h"

// Primitive solids appended to a polygon list. Every face lists its vertices anticlockwise seen from outside
// the solid, so the outside is the front. Only the coloured cuboid sets colours; everything else takes the
// colour the caller last set. Cylinders and caps take n >= 1 steps around (a smaller n appends nothing).

// Relative references 31, 30, ..., 0: read from entry 32 - m, the m newest vertices, oldest first.
extern const std::array<int, 32> pbcd;

// The 8 corners and 6 faces of the box [x0, x1] x [y0, y1] x [z0, z1] (bounds in increasing order); the
// coloured form paints the faces normal to x in cx, normal to y in cy, bottom and top in cz.
void cuboid(PolygonOpList& ol, double x0, double x1, double y0, double y1, double z0, double z1);
void cuboid(PolygonOpList& ol, double x0, double x1, double y0, double y1, double z0, double z1, int cx, int cy,
            int cz);

// Elliptic cylinder sides along x, y and z, centred on the axis; they face outward when the second end
// value is the larger.
void x_ell_cyl(PolygonOpList& ol, double ry, double rz, double x0, double x1, int n);
void y_ell_cyl(PolygonOpList& ol, double rx, double rz, double y0, double y1, int n);
void z_ell_cyl(PolygonOpList& ol, double rx, double ry, double z0, double z1, int n);

// Flat elliptic caps at a position on the axis: top caps face the positive axis direction, bottom caps the
// negative one. A closed cylinder is the side plus the bottom cap at its lower end and the top cap at its
// upper end.
void x_ell_top(PolygonOpList& ol, double ry, double rz, double x, int n);
void x_ell_bot(PolygonOpList& ol, double ry, double rz, double x, int n);
void y_ell_top(PolygonOpList& ol, double rx, double rz, double y, int n);
void y_ell_bot(PolygonOpList& ol, double rx, double rz, double y, int n);
void z_ell_top(PolygonOpList& ol, double rx, double ry, double z, int n);
void z_ell_bot(PolygonOpList& ol, double rx, double ry, double z, int n);

// Turns a stream of rim points into polygons that fit the list's 32-vertex window: every 32 points make one
// polygon, and each later polygon starts again from the first rim point. complete() emits the rest.
class PolygonBreaker {
 public:
  explicit PolygonBreaker(PolygonOpList& list_) : list(list_) {}
  PolygonBreaker(const PolygonBreaker&) = delete;
  PolygonBreaker& operator=(const PolygonBreaker&) = delete;

  void vertex(const Xyz& p);
  // The points fed since the last polygon, as one more polygon; nothing when fewer than 3 are left.
  void complete();

 private:
  int count = 0;  // vertices of the polygon under construction
  PolygonOpList& list;
  Xyz first;
};
