#include "chip/scene_colours.h"
#include "railway/track.h"

namespace {
// The six corners at the tile top, ending with (-w, 0): afterwards index 0 is (-w, 0), 1 (-w/2, -h),
// 2 (w/2, -h), 3 (w, 0), 4 (w/2, h), 5 (-w/2, h).
template <typename List>
List hexagon() {
  const double w = Tile::szTile, h = Tile::szTile * root3over2, z = Tile::zTileTop;
  List ol;
  ol.col(colour::tile);
  ol.vertex({-w / 2, h, z}).vertex({w / 2, h, z}).vertex({w, 0, z});
  ol.vertex({w / 2, -h, z}).vertex({-w / 2, -h, z}).vertex({-w, 0, z});
  return ol;
}
}  // namespace

WireOpList Tile::get_wireframe() const {
  WireOpList ol = hexagon<WireOpList>();
  ol.edge(5, 4).edge(4, 3).edge(3, 2).edge(2, 1).edge(1, 0).edge(0, 5);
  return ol;
}

PolygonOpList Tile::get_polygon() const {
  PolygonOpList ol = hexagon<PolygonOpList>();
  ol.polygon(0, 1, 2, 3, 4, 5);
  return ol;
}
