#pragma once
// The hexagonal grid: cells addressed by (p, q), circumradius 1, z up.

#include "render/xyz.h"

// Fixed at compile time so that every static table may use them.
struct Constants {
  static constexpr double root3 = 1.7320508075688772;       // sqrt(3): distance between cell centres
  static constexpr double root3over2 = 0.8660254037844386;  // sqrt(3)/2: centre to edge midpoint
};
inline constexpr double root3 = Constants::root3;
inline constexpr double root3over2 = Constants::root3over2;

// Degrees to radians with the model's 12-digit pi; every angle of the model goes through this.
constexpr double rad(double degrees) { return degrees / 180 * 3.14159265359; }

// One 60 degree step, 1.0471975511966667 (not pi/3 at full precision).
inline constexpr double rad60 = rad(60);

// The six edges of a hexagon, clockwise from +y; direction d points at (90 - 60 d) degrees.
enum HexDir : int { HexDir_A, HexDir_B, HexDir_C, HexDir_D, HexDir_E, HexDir_F };

// Turns dir by rot steps of 60 degrees anticlockwise: turn(d, 1) is a left turn, turn(d, -1) a right turn.
constexpr HexDir turn(HexDir dir, int rot) { return HexDir(((dir - rot) % 6 + 6) % 6); }

// Moves (p, q) to the neighbouring cell in direction dir; a value outside the six leaves them alone.
void travel(HexDir dir, int& p, int& q);

// A train crosses a cell in 32 steps: step 0 is the entry edge (-1), 16 the centre (0), 32 the exit edge (+1).
constexpr double steps_to_through(int steps) { return (steps - 16) * 0.0625; }

// A point in grid coordinates; p and q may be fractional.
struct Pqz {
  double p;
  double q;
  double z;

  constexpr Pqz(double p_, double q_, double z_) : p(p_), q(q_), z(z_) {}
  constexpr Pqz(double p_, double q_) : Pqz(p_, q_, 0) {}

  Xyz to_xyz() const { return Xyz(1.5 * p, root3 * q + root3over2 * p, z); }
};
