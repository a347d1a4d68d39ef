#include "chip/scene_colours.h"
#include "railway/buildings.h"
#include "render/polyh.h"
#include "render/wireh.h"

// The track runs in the neighbouring cells on the -x side, so the platform's long side faces -x and its ends
// meet the platforms of the cells before and after it in y. The polygon list enlarges the boxes by 0.01 so
// that neighbouring blocks overlap instead of leaving a seam.

namespace {
constexpr double h = root3over2;  // centre to the edges A and D

// The six roof vertices, ridge at x = 0; afterwards 0 is the ridge end at +y, 1 and 2 the eaves at +y
// (x 0.5 and -0.5), 3 the ridge end at -y, 4 and 5 the eaves at -y.
template <typename List>
void roof_vertices(List& ol, double h_roof) {
  ol.vertex({-0.5, -h_roof, 1.3}).vertex({0.5, -h_roof, 1.3}).vertex({0, -h_roof, 1.3 + 0.4});
  ol.vertex({-0.5, h_roof, 1.3}).vertex({0.5, h_roof, 1.3}).vertex({0, h_roof, 1.3 + 0.4});
}
}  // namespace

WireOpList Platform::get_wireframe() const {
  WireOpList ol = Tile::get_wireframe();
  ol.col(colour::platform_side);
  cuboid(ol, -1.2, 0.4, -h, h, 0.1, 0.6);
  return ol;
}

PolygonOpList Platform::get_polygon() const {
  PolygonOpList ol = Tile::get_polygon();
  cuboid(ol, -1.21, 0.41, -h - 0.01, h + 0.01, 0.1, 0.6, colour::platform_side, colour::platform_end,
         colour::platform_top);
  return ol;
}

WireOpList Station::get_wireframe() const {
  WireOpList ol = Platform::get_wireframe();
  ol.col(colour::post_low_y_side);
  cuboid(ol, -0.4, -0.3, -h, 0.1 - h, 0.6, 1.3);  // front post at the -y end
  cuboid(ol, -0.4, -0.3, h - 0.1, h, 0.6, 1.3);   // front post at the +y end
  cuboid(ol, 0.3, 0.4, -h, h, 0.6, 1.3);          // back wall
  ol.col(colour::roof_red + id);
  roof_vertices(ol, h);
  ol.edge(5, 4).edge(4, 3).edge(3, 5);  // gable at -y
  ol.edge(2, 1).edge(1, 0).edge(0, 2);  // gable at +y
  ol.edge(5, 2).edge(4, 1);             // eaves
  ol.edge(3, 0);                        // ridge
  return ol;
}

PolygonOpList Station::get_polygon() const {
  PolygonOpList ol = Platform::get_polygon();
  cuboid(ol, -0.4, -0.3, -h - 0.01, 0.1 - h, 0.6, 1.3, colour::post_low_y_side, colour::post_low_y_end,
         colour::post_low_y_top);
  cuboid(ol, -0.4, -0.3, h - 0.1, h + 0.01, 0.6, 1.3, colour::post_high_y_side, colour::post_high_y_end,
         colour::post_high_y_top);
  cuboid(ol, 0.3, 0.4, -h - 0.01, h + 0.01, 0.6, 1.3, colour::back_wall_side, colour::back_wall_end,
         colour::back_wall_top);
  ol.col(colour::roof_red + id);
  roof_vertices(ol, h + 0.01);
  ol.polygon(0, 3, 4, 1).polygon(0, 2, 5, 3);  // slopes facing +x and -x
  // The roof's underside and gables take the back wall's shades.
  ol.col(colour::back_wall_top).polygon(1, 4, 5, 2);                // underside, seen from inside the shelter
  ol.col(colour::back_wall_end).polygon(5, 4, 3).polygon(0, 1, 2);  // gables at -y and +y
  return ol;
}
