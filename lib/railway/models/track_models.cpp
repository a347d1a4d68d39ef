/*
 * Assembles the draw lists of the track pieces, once as lines and once as polygons. Each method
 * passes the tile's finished list through laid with the rail runs it wants; the dead end then adds
 * its buffers as a box. The two forms name their runs separately, so a change to a kind's rails
 * has to be made in both.
 */
#include "chip/scene_colours.h"
#include "railway/models/rails.h"
#include "railway/points.h"
#include "render/polyh.h"
#include "render/wireh.h"

// Every track kind is its tile with the rails of its name laid on top; points draw the same for every
// setting.

namespace {
// List is deduced from the tile's list, and the generic rail lambdas then pick the matching
// straight or curve overload.
template <typename List, typename... Rails>
List laid(List ol, Rails... rails) {
  // Rails append in the colour last set, so without this they would take the tile's. The fold
  // below lays them left to right.
  ol.col(colour::rail);
  (rails(ol), ...);
  return ol;
}

// The buffer stop of the dead end, 0.1 beyond the rails' end on the D side.
constexpr double buffer_x0 = -0.3, buffer_x1 = 0.3, buffer_y0 = -0.5, buffer_y1 = -0.4, buffer_z0 = 0.1,
                 buffer_z1 = 0.6;
}  // namespace

using namespace rails;

WireOpList Track_A::get_wireframe() const {
  WireOpList ol = laid(Tile::get_wireframe(), straight_A);
  // The wire cuboid takes no colours, so without this the box would come out in the rail colour.
  ol.col(colour::buffer_side);
  cuboid(ol, buffer_x0, buffer_x1, buffer_y0, buffer_y1, buffer_z0, buffer_z1);
  return ol;
}

PolygonOpList Track_A::get_polygon() const {
  PolygonOpList ol = laid(Tile::get_polygon(), straight_A);
  cuboid(ol, buffer_x0, buffer_x1, buffer_y0, buffer_y1, buffer_z0, buffer_z1, colour::buffer_side,
         colour::buffer_end, colour::buffer_top);
  return ol;
}

WireOpList Track_AD::get_wireframe() const { return laid(Tile::get_wireframe(), straight_AD); }
PolygonOpList Track_AD::get_polygon() const { return laid(Tile::get_polygon(), straight_AD); }

WireOpList Track_AD_BE::get_wireframe() const { return laid(Tile::get_wireframe(), straight_AD, straight_BE); }
PolygonOpList Track_AD_BE::get_polygon() const { return laid(Tile::get_polygon(), straight_AD, straight_BE); }

// curve_AC turns about (1.5, 0.866): at 180 degrees its centre line of radius 1.5 meets edge A at
// (0, 0.866), and at 240 degrees edge C at (0.75, -0.433).
WireOpList Track_AD_AC::get_wireframe() const { return laid(Tile::get_wireframe(), straight_AD, curve_AC); }
PolygonOpList Track_AD_AC::get_polygon() const { return laid(Tile::get_polygon(), straight_AD, curve_AC); }

WireOpList Track_AC::get_wireframe() const { return laid(Tile::get_wireframe(), curve_AC); }
PolygonOpList Track_AC::get_polygon() const { return laid(Tile::get_polygon(), curve_AC); }

WireOpList Track_AC_AE::get_wireframe() const { return laid(Tile::get_wireframe(), curve_AC, curve_AE); }
PolygonOpList Track_AC_AE::get_polygon() const { return laid(Tile::get_polygon(), curve_AC, curve_AE); }

WireOpList Track_AD_AE::get_wireframe() const { return laid(Tile::get_wireframe(), straight_AD, curve_AE); }
PolygonOpList Track_AD_AE::get_polygon() const { return laid(Tile::get_polygon(), straight_AD, curve_AE); }

WireOpList Track_AD_CE::get_wireframe() const { return laid(Tile::get_wireframe(), straight_AD, curve_CE); }
PolygonOpList Track_AD_CE::get_polygon() const { return laid(Tile::get_polygon(), straight_AD, curve_CE); }

WireOpList Track_AC_AE_CE::get_wireframe() const {
  return laid(Tile::get_wireframe(), curve_AC, curve_AE, curve_CE);
}
PolygonOpList Track_AC_AE_CE::get_polygon() const { return laid(Tile::get_polygon(), curve_AC, curve_AE, curve_CE); }

// curve_DF is curve_AC turned by 180 degrees about the tile's centre, joining (0, -0.866) to
// (-0.75, 0.433).
WireOpList Track_AC_DF::get_wireframe() const { return laid(Tile::get_wireframe(), curve_AC, curve_DF); }
PolygonOpList Track_AC_DF::get_polygon() const { return laid(Tile::get_polygon(), curve_AC, curve_DF); }
