#pragma once
#include "render/matrix.h"
#include "render/xyz.h"

// A camera. forward and up need not be of unit length nor exactly perpendicular; steps scale with
// their lengths.
class View {
 public:
  Xyz eye{0, 0, 5};
  Xyz forward{0, 0, -1};
  Xyz up{0, 1, 0};
  double hangle = 0.7853981633975;  // half the horizontal angle of view: 45 degrees
  double vangle = 0.7853981633975;  // half the vertical angle of view

  void step_forward(double d) { eye += forward * d; }
  void step_backward(double d) { eye -= forward * d; }
  void step_right(double d) { eye += (forward * up) * d; }
  void step_left(double d) { eye -= (forward * up) * d; }
  void step_up(double d) { eye += up * d; }
  void step_down(double d) { eye -= up * d; }

  void turn_up(double a);
  void turn_down(double a) { turn_up(-a); }
  void turn_left(double a) { forward = forward.rot(up, a); }
  void turn_right(double a) { turn_left(-a); }
  void turn_clockwise(double a) { up = up.rot(forward, a); }
  void turn_anticlockwise(double a) { turn_clockwise(-a); }

  void trans(const Xyz& d) { eye += d; }
  void rot_x(double a);
  void rot_y(double a);
  void rot_z(double a);
  void rot(const Xyz& axis, double a);
  // About the line through centre: the eye swings round it and the directions turn with it.
  void rot(const Xyz& centre, const Xyz& axis, double a);

  // World points to the view volume: x right, y up, z the distance along forward; visible where
  // -z <= x <= z, -z <= y <= z and z > 0.
  Matrix4 to_view_volume() const;
};
