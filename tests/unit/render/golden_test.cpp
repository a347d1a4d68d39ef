// Whole pictures of a busy generated scene, pixel for pixel against pictures kept beside the tests, so
// that any change to the renderers' arithmetic or drawing order shows. Run with VELMORA_UPDATE_GOLDEN=1
// to write the pictures afresh after a deliberate change.
#include <gtest/gtest.h>

#include <string>

#include "chip/palette.h"
#include "render/oplist.h"
#include "render/polyh.h"
#include "render/view.h"
#include "render/wireh.h"
#include "support/golden.h"

namespace {
struct Lcg {
  unsigned state = 2024;
  double next() {
    state = state * 1103515245u + 12345u;
    return (state >> 8) / 16777216.0;
  }
};

// Ground hexagons and tilted, overlapping boxes that cut through each other and the ground.
template <typename List>
List scene() {
  List out;
  List hex;
  hex.col(1);
  for (int i = 0; i < 6; ++i) hex.vertex(Xyz(1, 0, 0).rot_z(i * 1.0471975511965976));
  if constexpr (std::is_same_v<List, PolygonOpList>)
    hex.polygon(5, 4, 3, 2, 1, 0);
  else
    for (int i = 0; i < 6; ++i) hex.edge(i, (i + 1) % 6);
  for (int q = 0; q < 8; ++q)
    for (int r = 0; r < 6; ++r) out += hex.trans({1.5 * q, 1.7320508075688772 * (r + 0.5 * (q % 2)), 0});
  Lcg rnd;
  for (int i = 0; i < 40; ++i) {
    List box;
    box.col(8 + i % 40);
    const double w = 0.3 + 0.6 * rnd.next(), h = 0.3 + 1.5 * rnd.next();
    cuboid(box, -w, w, -0.5 * w, 0.5 * w, -0.4, h);
    out += box.rot_x(0.4 * rnd.next()).rot_z(3 * rnd.next()).trans({12 * rnd.next(), 9 * rnd.next(), 0});
  }
  return out;
}

View camera() {
  View v;
  v.eye = {-2, -3, 4};
  v.forward = Xyz(6, 5, -3.5);
  v.up = {0, 0, 1};
  v.hangle = 0.7853981633974483;
  v.vangle = 0.5880026035475675;
  return v;
}

TEST(Golden, PolygonScene) {
  const PolygonOpList list = scene<PolygonOpList>();
  for (auto [w, h, name] : {std::tuple{193, 129, "polygons_193x129.png"}, {768, 512, "polygons_768x512.png"}}) {
    Bitmap b(w, h, 8);
    palette8(b);
    EXPECT_EQ(list.render(camera(), b, {1, 1, 5}, 3), 1);
    expect_matches_golden(b, std::string("unit/render/golden/") + name);
  }
}

TEST(Golden, WireScene) {
  Bitmap b(768, 512, 8);
  palette8(b);
  EXPECT_EQ(scene<WireOpList>().render(camera(), b), 1);
  expect_matches_golden(b, "unit/render/golden/wire_768x512.png");
}
}  // namespace
