#pragma once
// Closed polygons in grid coordinates, relative to a piece's own cell, shared by the terrain pieces.

#include <span>

#include "railway/grid.h"

// Built-in outlines run anticlockwise seen from above, which their models rely on for facing.
struct Outline {
  std::span<const Pqz> pqz;  // not owned: the built-in tables live for the whole run

  int n() const { return static_cast<int>(pqz.size()); }
};

extern const Outline outline_round;     // hexagon through the centres of the six neighbours
extern const Outline outline_round0p3;  // the same scaled by 0.3
extern const Outline outline_round0p7;  // scaled by 0.7
extern const Outline outline_round2;    // scaled by 2
extern const Outline outline_tri;       // triangle through the neighbours in A, E and C
extern const Outline outline_tri2;      // the same scaled by 2
extern const Outline outline_bar;       // elongated hexagon, long axis along y
extern const Outline outline_bar0p3;    // narrow ridge inside the bar
extern const Outline outline_bar0p7;    // wider ridge inside the bar
extern const Outline outline_sea;       // reaching 10000 cells out on the +q side of q = 0
extern const Outline outline_sand;      // a strip 2 cells wide along q = 0
