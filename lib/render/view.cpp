/*
 * Turns the camera's direction vectors and builds the matrix that takes world points to the view
 * volume. The turns change forward and up together, so the angle between them is kept.
 */
#include "render/view.h"

#include <cmath>

void View::turn_up(double a) {
  // Taken before forward changes, so both vectors turn about the same axis.
  const Xyz r = forward * up;
  forward = forward.rot(r, a);
  up = up.rot(r, a);
}

void View::rot_x(double a) {
  forward = forward.rot_x(a);
  up = up.rot_x(a);
}

void View::rot_y(double a) {
  forward = forward.rot_y(a);
  up = up.rot_y(a);
}

void View::rot_z(double a) {
  forward = forward.rot_z(a);
  up = up.rot_z(a);
}

void View::rot(const Xyz& axis, double a) {
  forward = forward.rot(axis, a);
  up = up.rot(axis, a);
}

void View::rot(const Xyz& centre, const Xyz& axis, double a) {
  eye = eye.rot(centre, axis, a);
  rot(axis, a);
}

Matrix4 View::to_view_volume() const {
  const Matrix4 t{1, 0, 0, -eye.x, 0, 1, 0, -eye.y, 0, 0, 1, -eye.z, 0, 0, 0, 1};
  const Xyz f = forward.unit(), u = up.unit();
  // forward and up must not be parallel, or r is zero and the matrix singular.
  const Xyz r = f * u;
  // Offsets from the eye in (right, up, forward) coordinates, also when up leans toward forward.
  const Matrix4 rr(Matrix3(r, u, f).inverse());
  const Matrix4 p{1 / std::tan(hangle), 0, 0, 0, 0, 1 / std::tan(vangle), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return p * rr * t;
}
