#pragma once
#include <cmath>

#include "render/xyz.h"

// The vertex sequences that the wireframe and polygon solids share.

// The 8 corners of the box [x0, x1] x [y0, y1] x [z0, z1]; afterwards bit 0 of a relative index picks x1,
// bit 1 y1 and bit 2 z1.
template <typename List>
void box_corners(List& ol, double x0, double x1, double y0, double y1, double z0, double z1) {
  ol.vertex({x1, y1, z1}).vertex({x0, y1, z1}).vertex({x1, y0, z1}).vertex({x0, y0, z1});
  ol.vertex({x1, y1, z0}).vertex({x0, y1, z0}).vertex({x1, y0, z0}).vertex({x0, y0, z0});
}

// Angle stepping of the elliptic cylinders and caps. The full turn is the model's 2 pi; angles
// accumulate by addition, so 20 steps end just short of the full turn and a 21st lands on the first step's
// position.
inline constexpr double full_turn = 6.28318530718;

// Calls emit(t) after each step of full_turn / n, upwards (sense +1) or downwards (sense -1), until t
// reaches the full turn; at least one step. The caller passes n >= 1.
template <typename Emit>
void ell_steps(int n, int sense, Emit emit) {
  const double delta = full_turn / static_cast<double>(n);
  double t = 0.0;
  do {
    if (sense > 0)
      t += delta;
    else
      t -= delta;
    emit(t);
  } while (sense > 0 ? t < full_turn : t > -full_turn);
}

// Rim points: each ellipse lies in the plane at a on its axis and is centred on the axis.
inline Xyz x_ell_point(double ry, double rz, double x, double t) { return {x, ry * std::cos(t), rz * std::sin(t)}; }
inline Xyz y_ell_point(double rx, double rz, double y, double t) { return {rx * std::sin(t), y, rz * std::cos(t)}; }
inline Xyz z_ell_point(double rx, double ry, double z, double t) { return {rx * std::cos(t), ry * std::sin(t), z}; }

// The vertex sequence of a cylinder from end value a0 to a1 along an axis: the two points at angle 0, then
// per step the point at a0 and the point at a1, each step followed by shape() that joins the newest four.
// Nothing for n < 1.
template <typename List, typename Point, typename Shape>
void ell_cyl_steps(List& ol, int n, double a0, double a1, Point at, Shape shape) {
  if (n < 1) return;
  ol.vertex(at(a0, 0.0)).vertex(at(a1, 0.0));
  ell_steps(n, +1, [&](double t) {
    ol.vertex(at(a0, t)).vertex(at(a1, t));
    shape();
  });
}
