#pragma once
// The scene's colours: every model colour is one row here, indexed by its render palette index. A row gives the
// colour on the main window, its texture in the monochrome picture, and its VDP colour with the crease group that
// keeps neighbouring faces of one VDP colour apart.
#include <array>
#include <cstddef>

#include "render/bitmap.h"

namespace colour {
// Render palette indices. Shaded solids take three in a row: faces normal to x ("side"), normal to y ("end"),
// then top and bottom ("top").
enum Name : int {
  sky,  // the clear colour of every render
  ground,
  tile,
  rail,
  chassis_side,
  chassis_end,
  chassis_top,
  body_side,
  body_end,
  body_top,
  window,
  boiler,
  boiler_end,
  chimney,
  chimney_end,
  wheel_rim,
  wheel_face,
  platform_side,
  platform_end,
  platform_top,
  post_low_y_side,  // the station's front post at its -y end
  post_low_y_end,
  post_low_y_top,
  post_high_y_side,  // the front post at its +y end
  post_high_y_end,
  post_high_y_top,
  back_wall_side,
  back_wall_end,
  back_wall_top,
  roof_red,  // stations 0 to 7 have roofs of eight colours in a row
  roof_green,
  roof_blue,
  roof_yellow,
  roof_magenta,
  roof_cyan,
  roof_grey,
  roof_white,
  buffer_side,
  buffer_end,
  buffer_top,
  text_background,
  text,
  water,
  sand,
  // Three sets of greens for hills: the first three shade a hill's sides in turn, the fourth is a mesa's top.
  hill_side,
  hill_side_2,
  hill_side_3,
  hill_top,
  hill2_side,
  hill2_side_2,
  hill2_side_3,
  hill2_top,
  hill3_side,
  hill3_side_2,
  hill3_side_3,
  hill3_top,
  count
};
}  // namespace colour

struct SceneColour {
  colour::Name name;
  Rgb rgb;             // components 0 to 1
  Byte dither_level;   // row of dither_patterns
  Byte vdp_colour;     // 0 to 15
  Byte crease_group;   // 0 to 15; faces of one VDP colour in different groups get a crease between them
};

// Rows that share a colour on the main window still differ in texture, VDP colour or group.
inline constexpr std::array<SceneColour, colour::count> scene_colours = {{
    {colour::sky, {0.5, 0.7, 0.9}, 7, 7, 0},
    {colour::ground, {0.1, 0.5, 0.1}, 2, 12, 0},
    {colour::tile, {0.6, 0.6, 0.6}, 1, 14, 0},
    {colour::rail, {0.9, 0.9, 0.9}, 12, 15, 0},
    {colour::chassis_side, {0.9, 0, 0}, 0, 6, 0},
    {colour::chassis_end, {0.8, 0, 0}, 0, 8, 0},
    {colour::chassis_top, {0.7, 0, 0}, 0, 9, 0},
    {colour::body_side, {0.9, 0, 0}, 0, 6, 0},
    {colour::body_end, {0.8, 0, 0}, 0, 8, 0},
    {colour::body_top, {0.7, 0, 0}, 0, 6, 0},
    {colour::window, {0.8, 0.8, 0.8}, 12, 15, 0},
    {colour::boiler, {0.6, 0, 0}, 0, 13, 0},
    {colour::boiler_end, {0.5, 0, 0}, 0, 8, 0},
    {colour::chimney, {0.4, 0, 0}, 0, 9, 0},
    {colour::chimney_end, {0.1, 0.1, 0.1}, 0, 1, 0},
    {colour::wheel_rim, {0.9, 0.9, 0.9}, 12, 15, 0},
    {colour::wheel_face, {0.5, 0.5, 0.5}, 3, 14, 0},
    {colour::platform_side, {0.6, 0.4, 0.2}, 10, 6, 0},
    {colour::platform_end, {0.7, 0.5, 0.3}, 9, 8, 0},
    {colour::platform_top, {0.9, 0.6, 0.3}, 6, 9, 0},
    {colour::post_low_y_side, {0.6, 0.6, 0.3}, 10, 4, 0},
    {colour::post_low_y_end, {0.4, 0.4, 0.2}, 9, 5, 0},
    {colour::post_low_y_top, {0.2, 0.2, 0.1}, 6, 1, 0},
    {colour::post_high_y_side, {0.6, 0.6, 0.3}, 10, 4, 0},
    {colour::post_high_y_end, {0.4, 0.4, 0.2}, 9, 5, 0},
    {colour::post_high_y_top, {0.2, 0.2, 0.1}, 6, 1, 0},
    {colour::back_wall_side, {0.6, 0.6, 0.3}, 10, 4, 0},
    {colour::back_wall_end, {0.4, 0.4, 0.2}, 9, 5, 0},
    {colour::back_wall_top, {0.2, 0.2, 0.1}, 6, 13, 0},
    {colour::roof_red, {1, 0, 0}, 4, 8, 0},
    {colour::roof_green, {0, 1, 0}, 4, 2, 0},
    {colour::roof_blue, {0, 0, 1}, 4, 4, 0},
    {colour::roof_yellow, {1, 1, 0}, 4, 11, 0},
    {colour::roof_magenta, {1, 0, 1}, 4, 13, 0},
    {colour::roof_cyan, {0, 1, 1}, 4, 7, 0},
    {colour::roof_grey, {0.5, 0.5, 0.5}, 4, 14, 0},
    {colour::roof_white, {1, 1, 1}, 4, 15, 0},
    {colour::buffer_side, {0.9, 0.9, 0}, 5, 11, 0},
    {colour::buffer_end, {0.8, 0.8, 0}, 5, 10, 0},
    {colour::buffer_top, {0.7, 0.7, 0}, 5, 14, 0},
    {colour::text_background, {0, 0, 0}, 0, 1, 0},
    {colour::text, {1, 1, 1}, 12, 15, 0},
    {colour::water, {0, 0.2, 0.8}, 0, 4, 0},
    {colour::sand, {0.8, 0.8, 0.3}, 11, 11, 0},
    // The twelve greens are all VDP colour 2, each in a group of its own, so that neighbouring green faces stay
    // apart.
    {colour::hill_side, {0, 0.8, 0}, 8, 2, 1},
    {colour::hill_side_2, {0, 0.7, 0}, 8, 2, 2},
    {colour::hill_side_3, {0, 0.6, 0}, 8, 2, 3},
    {colour::hill_top, {0, 0.9, 0}, 8, 2, 4},
    {colour::hill2_side, {0, 0.8, 0}, 8, 2, 5},
    {colour::hill2_side_2, {0, 0.7, 0}, 8, 2, 6},
    {colour::hill2_side_3, {0, 0.6, 0}, 8, 2, 7},
    {colour::hill2_top, {0, 0.9, 0}, 8, 2, 8},
    {colour::hill3_side, {0, 0.8, 0}, 8, 2, 9},
    {colour::hill3_side_2, {0, 0.7, 0}, 8, 2, 10},
    {colour::hill3_side_3, {0, 0.6, 0}, 8, 2, 11},
    {colour::hill3_top, {0, 0.9, 0}, 8, 2, 12},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < scene_colours.size(); ++i)
        if (scene_colours[i].name != static_cast<int>(i)) return false;
      return true;
    }(),
    "each row sits at its palette index");
