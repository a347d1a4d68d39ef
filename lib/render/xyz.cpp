#include "render/xyz.h"

#include <cmath>

Turn::Turn(double a) : c(std::cos(a)), s(std::sin(a)) {}

Xyz Xyz::rot_x(double a) const { return rot_x(Turn(a)); }
Xyz Xyz::rot_y(double a) const { return rot_y(Turn(a)); }
Xyz Xyz::rot_z(double a) const { return rot_z(Turn(a)); }

// Bring the axis onto +x with two axis rotations, turn about +x, and undo them.
Xyz Xyz::rot(const Xyz& axis, double a) const {
  const double phi = std::atan2(axis.y, axis.x);
  const Xyz r = axis.rot_z(-phi);
  const double psi = std::atan2(r.z, r.x);
  return rot_z(-phi).rot_y(psi).rot_x(a).rot_y(-psi).rot_z(phi);
}

Xyz Xyz::rot(const Xyz& centre, const Xyz& axis, double a) const {
  return (*this - centre).rot(axis, a) + centre;
}
