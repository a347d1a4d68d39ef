#pragma once
// The rails that the track kinds lay on their tiles, for either kind of list, in the piece's own frame.
// Each appends to ol in the colour last set. In the wireframe a rail is one line 0.2 from the centre line;
// in polygons a flat strip 0.1 to 0.2 from it, facing up.

#include "railway/track.h"

namespace rails {

// The two rails of the segment x = 0, y from min_y to max_y, turned about +z by a.
void straight(double a, double min_y, double max_y, WireOpList& ol);
void straight(double a, double min_y, double max_y, PolygonOpList& ol);
// Four sections of the arc of centre-line radius 1.5 about the vertical through ao, from a_start + 3
// degrees to a_start + 57 degrees.
void curve(const Xyz& ao, double a_start, WireOpList& ol);
void curve(const Xyz& ao, double a_start, PolygonOpList& ol);

// The runs between edges; the straights stop at 0.9 of the way to the edge midpoints.
inline constexpr double straight_end = Track::szTrack * root3over2;

// A full straight through the centre.
inline constexpr auto straight_through = [](double a, auto& ol) { straight(a, -straight_end, straight_end, ol); };
// From near edge A to 0.3 past the centre on the D side, where the buffers stand.
inline constexpr auto straight_A = [](auto& ol) { straight(0, -0.3, straight_end, ol); };
inline constexpr auto straight_AD = [](auto& ol) { straight_through(0, ol); };
inline constexpr auto straight_BE = [](auto& ol) { straight_through(rad(120), ol); };
// Arcs about the centre of the neighbour between the two edges they join.
inline constexpr auto curve_AC = [](auto& ol) { curve({1.5, root3over2, 0}, 3.14159265359, ol); };
inline constexpr auto curve_AE = [](auto& ol) { curve({-1.5, root3over2, 0}, -rad60, ol); };
inline constexpr auto curve_CE = [](auto& ol) { curve({0, -root3, 0}, rad60, ol); };
inline constexpr auto curve_DF = [](auto& ol) { curve({-1.5, -root3over2, 0}, 0, ol); };

}  // namespace rails
