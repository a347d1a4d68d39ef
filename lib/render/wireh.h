#pragma once
#include "render/oplist.h"

// Primitive solids appended to a wireframe list, in the colour the caller last set. Each appends its own
// vertices right before the edges that use them, so it can go anywhere in a list. Cylinders take n >= 1
// steps around (a smaller n appends nothing); their caps are open.

// The 8 corners and 12 edges of the box [x0, x1] x [y0, y1] x [z0, z1].
void cuboid(WireOpList& ol, double x0, double x1, double y0, double y1, double z0, double z1);

// Elliptic cylinders along x, y and z, from the first end value to the second, centred on the axis.
void x_ell_cyl(WireOpList& ol, double ry, double rz, double x0, double x1, int n);
void y_ell_cyl(WireOpList& ol, double rx, double rz, double y0, double y1, int n);
void z_ell_cyl(WireOpList& ol, double rx, double ry, double z0, double z1, int n);
