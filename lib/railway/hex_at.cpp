#include "railway/hex_at.h"

Xyz HexAt::train_position(HexDir dir, double through) const {
  return Pqz(p, q, 0).to_xyz() + hex->train_position(to_piece(dir), through).rot_z(angle());
}

// Not reduced into any range, so that a heading and a position from the same call always agree.
double HexAt::train_direction(HexDir dir, double through) const {
  return hex->train_direction(to_piece(dir), through) + angle();
}
