#include "railway/hex.h"

#include <cmath>

namespace {

// Track is laid on the tile top.
constexpr double z_rail_foot = 0.1;

// The piece is modelled for entry in A; other entries are the same picture turned clockwise.
Xyz turned_to(HexDir dir, const Xyz& v) { return v.rot_z(-dir * rad60); }

// Heading of a straight entered in dir, in whole degrees.
int heading_degrees(HexDir dir) { return 90 - 60 * dir; }

}  // namespace

Curve Hex::curve(HexDir dir) const {
  const HexDir exit = exit_dir(dir);
  if (exit == dir) {
    return Curve::straight;
  }
  return exit == turn(dir, 1) ? Curve::left : Curve::right;
}

Xyz Hex::train_position(HexDir dir, double through) const {
  switch (curve(dir)) {
    case Curve::left:
      return train_position_left(dir, through);
    case Curve::right:
      return train_position_right(dir, through);
    case Curve::straight:
      break;
  }
  return train_position_straight(dir, through);
}

double Hex::train_direction(HexDir dir, double through) const {
  switch (curve(dir)) {
    case Curve::left:
      return train_direction_left(dir, through);
    case Curve::right:
      return train_direction_right(dir, through);
    case Curve::straight:
      break;
  }
  return train_direction_straight(dir, through);
}

Xyz Hex::train_position_straight(HexDir dir, double through) {
  return turned_to(dir, Xyz(0, through * root3over2, z_rail_foot));
}

// An arc about the centre of the cell two steps to the left, from the entry edge to edge turn(dir, 1).
Xyz Hex::train_position_left(HexDir dir, double through) {
  const double theta = rad(30 * through + 30);
  return turned_to(dir, Xyz(-1.5 + 1.5 * std::cos(theta), -root3over2 + 1.5 * std::sin(theta), z_rail_foot));
}

// The mirror image of the left arc, ending at edge turn(dir, -1).
Xyz Hex::train_position_right(HexDir dir, double through) {
  const double theta = rad(-30 * through - 30);
  return turned_to(dir, Xyz(1.5 - 1.5 * std::cos(theta), -root3over2 - 1.5 * std::sin(theta), z_rail_foot));
}

double Hex::train_direction_straight(HexDir dir, double /*through*/) { return rad(heading_degrees(dir)); }

double Hex::train_direction_left(HexDir dir, double through) { return rad(30 * through + heading_degrees(dir) + 30); }

double Hex::train_direction_right(HexDir dir, double through) {
  return rad(heading_degrees(dir) - 30 * through - 30);
}
