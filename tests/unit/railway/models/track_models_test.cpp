/*
 * Checks the rails that the track kinds lay on their tile, both as filled strips and as wireframe
 * lines. Straight, crossing, curved and dead-end tracks are compared with worked coordinates, then
 * a table runs through the kinds and checks strip counts, facing and extent. The helper after_tile
 * drops the leading tile from a list so that most checks can count rails from index 0; it relies
 * on models emitting their tile first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "railway/points.h"
#include "support/oplist_read.h"

namespace {

// Everything a track model appends after its tile: six vertices, a colour, and one hexagon or six edges.
template <typename List>
ListRead after_tile(const List& list) {
  // The list must begin with a complete tile: the erasures below remove six vertices and one
  // colour without checking that they are there.
  ListRead rest = read_list(list);
  // The tile is one filled hexagon in a polygon list but six separate edges in a wireframe list.
  const long tile_shapes = std::is_same_v<List, WireOpList> ? 6 : 1;
  rest.vertices.erase(rest.vertices.begin(), rest.vertices.begin() + 6);
  rest.cols.erase(rest.cols.begin());
  rest.shapes.erase(rest.shapes.begin(), rest.shapes.begin() + tile_shapes);
  return rest;
}

TEST(TrackModels, StraightRailsRunAlongYInTheWireframe) {
  const ListRead all = read_list(Track_AD().get_wireframe());
  EXPECT_EQ(all.cols, (std::vector<int>{2, 3}));
  // Six tile corners and two ends for each of the two rails; likewise six tile edges and two rails
  // give 8 shapes.
  ASSERT_EQ(all.vertices.size(), 10u);
  ASSERT_EQ(all.shapes.size(), 8u);
  const Tile tile;
  EXPECT_EQ(std::vector<Xyz>(all.vertices.begin(), all.vertices.begin() + 6), read_list(tile.get_wireframe()).vertices);
  // The edge midpoint lies 0.8660254 from the centre, and rails stop at nine tenths of that, short
  // of the tile's edge.
  const double end = 0.9 * 0.8660254037844386;
  EXPECT_NEAR(end, 0.779423, 1e-6);
  // The right rail, then the left rail.
  EXPECT_EQ(all.shapes[6].points, (std::vector<Xyz>{{0.2, end, 0.11}, {0.2, -end, 0.11}}));
  EXPECT_EQ(all.shapes[7].points, (std::vector<Xyz>{{-0.2, -end, 0.11}, {-0.2, end, 0.11}}));
}

TEST(TrackModels, CrossingHasASecondPairTurnedTowardsB) {
  const ListRead rails = after_tile(Track_AD_BE().get_wireframe());
  ASSERT_EQ(rails.shapes.size(), 4u);
  // The second pair ends 0.779423 from the centre towards the midpoints of edges B (30 degrees) and E.
  for (const ListShape& rail : {rails.shapes[2], rails.shapes[3]})
    for (const Xyz& p : rail.points) {
      // Projecting onto the unit vector at 30 degrees cancels the sideways offset of each rail,
      // which is at right angles to it. What remains is positive at the B end and negative at the
      // E end, hence the absolute value.
      const double along = p.x * std::cos(0.5235987755983) + p.y * std::sin(0.5235987755983);
      EXPECT_NEAR(std::fabs(along), 0.779423, 1e-6);
    }
}

// The arc turns round (1.5, 0.8660254) from 180 to 240 degrees. A margin of 3 degrees at both ends
// leaves 183 to 237, and 54 / 4 = 13.5 degrees for each section. Two rails of four sections make 8
// strips, with four vertices each.
TEST(TrackModels, CurveBeginsThreeDegreesIntoItsArc) {
  const ListRead rails = after_tile(Track_AC().get_polygon());
  EXPECT_EQ(rails.cols, (std::vector<int>{3}));
  EXPECT_EQ(rails.vertices.size(), 32u);
  EXPECT_EQ(rails.shapes.size(), 8u);
  const double a = 183.0 / 180 * 3.14159265359;
  EXPECT_NEAR(rails.vertices[0].x, 1.5 + 1.4 * std::cos(a), 1e-12);
  EXPECT_NEAR(rails.vertices[0].y, 0.8660254037844386 + 1.4 * std::sin(a), 1e-12);
  EXPECT_EQ(rails.vertices[0].z, 0.11);
  // Exactly: the 3 degree margin and the 13.5 degree sections as the model's own sums give them.
  const Xyz ao(1.5, 0.8660254037844386, 0);
  // Floating-point sums depend on their order and on the digits of pi used, so the angle is added
  // up here term by term instead of being written as one number.
  EXPECT_EQ(rails.vertices[0], ao + Xyz(1.4, 0, 0.11).rot_z(3.14159265359 + 0.052359877559833325));
  EXPECT_EQ(rails.vertices[2], ao + Xyz(1.3, 0, 0.11).rot_z(3.14159265359 + 0.052359877559833325 + 0.23561944901925));
  // Four sections of 13.5 degrees: the last outer vertex sits at 237 degrees.
  const double b = 237.0 / 180 * 3.14159265359;
  EXPECT_NEAR(rails.vertices.back().x, 1.5 + 1.7 * std::cos(b), 1e-12);
}

TEST(TrackModels, DeadEndHasItsBufferStopBeyondTheRails) {
  const ListRead poly = after_tile(Track_A().get_polygon());
  // A colour is listed when it is set, not once per shape: six box faces follow in pairs, with
  // only three colours set for them.
  EXPECT_EQ(poly.cols, (std::vector<int>{3, 37, 38, 39}));
  ASSERT_EQ(poly.shapes.size(), 8u);
  std::vector<int> box_cols;
  for (std::size_t i = 2; i < 8; ++i) box_cols.push_back(poly.shapes[i].col);
  EXPECT_EQ(box_cols, (std::vector<int>{37, 37, 38, 38, 39, 39}));
  EXPECT_EQ(poly.shapes[0].points[0], Xyz(-0.2, -0.3, 0.11));  // the rails stop at y = -0.3

  const ListRead wire = after_tile(Track_A().get_wireframe());
  EXPECT_EQ(wire.cols, (std::vector<int>{3, 37}));
  EXPECT_EQ(wire.shapes.size(), 2u + 12u);
  // The buffer stop stands on the tile top at 0.1 and reaches y = -0.5, past the rail ends at
  // -0.3.
  EXPECT_EQ(wire.vertices.back(), Xyz(-0.3, -0.5, 0.1));
}

// Every kind: the tile, then rails in colour 3 that face up, the same for every points setting.
TEST(TrackModels, EveryKindLaysUpwardRailsOnItsTile) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<Track>()> make;
    // A straight route counts 2 strips and a curve 8, so AD_AC has 2 + 8 = 10 and AC_AE_CE has 3 *
    // 8 = 24.
    std::size_t strips;
    std::size_t buffer_edges = 0;
  } kinds[] = {
      {"A", [] { return std::make_unique<Track_A>(); }, 2, 12},
      {"AD", [] { return std::make_unique<Track_AD>(); }, 2},
      {"AC", [] { return std::make_unique<Track_AC>(); }, 8},
      {"AD_AC", [] { return std::make_unique<Track_AD_AC>(); }, 10},
      {"AD_AE", [] { return std::make_unique<Track_AD_AE>(); }, 10},
      {"AC_DF", [] { return std::make_unique<Track_AC_DF>(); }, 16},
      {"AC_AE", [] { return std::make_unique<Track_AC_AE>(); }, 16},
      {"AD_BE", [] { return std::make_unique<Track_AD_BE>(); }, 4},
      {"AC_AE_CE", [] { return std::make_unique<Track_AC_AE_CE>(); }, 24},
      {"AD_CE", [] { return std::make_unique<Track_AD_CE>(); }, 10},
  };
  for (const auto& kind : kinds) {
    const auto track = kind.make();
    EXPECT_EQ(read_list(track->get_polygon()).cols[0], 2) << kind.name;
    const ListRead rails = after_tile(track->get_polygon());
    EXPECT_EQ(rails.cols[0], 3) << kind.name;
    std::size_t strips = 0;
    for (const ListShape& s : rails.shapes) {
      // Faces of the buffer stop have other colours and are left out of the strip count and the
      // facing checks.
      if (s.col != 3) continue;
      ++strips;
      EXPECT_TRUE(front_facing(s.points, {0, 0, 10})) << kind.name;
      // Height 0.105 lies between the tile top at 0.1 and the rails at 0.11.
      EXPECT_FALSE(front_facing(s.points, {0, 0, 0.105})) << kind.name;  // seen from below the rails
      for (const Xyz& p : s.points) EXPECT_LT(std::hypot(p.x, p.y), 0.95) << kind.name;  // on its own tile
    }
    EXPECT_EQ(strips, kind.strips) << kind.name;
    // The wireframe draws one line for each filled strip, beside the six tile edges and the edges
    // of a buffer stop.
    EXPECT_EQ(read_list(track->get_wireframe()).shapes.size(), 6 + kind.strips + kind.buffer_edges)
        << kind.name;
    // Only the list's size is compared between settings. Kinds with a single setting never enter
    // the loop, which begins at setting 1.
    const std::size_t before = track->get_polygon().size();
    for (int config = 1; config < track->get_n_configs(); ++config) {
      track->set_config(config);
      EXPECT_EQ(track->get_polygon().size(), before) << kind.name;
    }
  }
}

}  // namespace
