#pragma once
// The terrain models name every outline point by its place in the display list's 32-vertex window, so an
// outline is checked against what its model can reach when the piece is built.

#include "railway/outline.h"

inline constexpr int lake_max_points = 32;  // one polygon through every point
inline constexpr int peak_max_points = 31;  // the summit takes the 32nd place
inline constexpr int mesa_max_points = 16;  // a top and a foot vertex per point

// Returns outline when it has 3 to max_points points; otherwise says why on standard error and ends the
// process with status 1. piece names the kind of piece in the message.
const Outline& fitting_outline(const Outline& outline, int max_points, const char* piece);
// A mesa's foot: as above with mesa_max_points, and its top needs at least as many points as the foot.
const Outline& fitting_mesa_foot(const Outline& foot, const Outline& top);
