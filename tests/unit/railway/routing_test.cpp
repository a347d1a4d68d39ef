/*
 * Checks how a train passes through each kind of hex: where it leaves, whether it derails or hits
 * a buffer, and its position and heading on the way. A table gives the expected result for each
 * kind, setting and entering direction; one test builds the piece of each row, applies the setting
 * and compares its answers with Hex's static geometry functions. Those functions are then checked
 * against worked coordinates, so the table need only say which curve applies. Directions are
 * directions of travel: a train entering in A comes in over the edge of D.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "railway/buildings.h"
#include "railway/points.h"
#include "railway/terrain.h"

namespace {

const HexDir all_dirs[] = {HexDir_A, HexDir_B, HexDir_C, HexDir_D, HexDir_E, HexDir_F};

// One row of the routing table: a kind at one setting, one cell per entering direction A to F.
// "-" derails and runs straight on; otherwise the exit letter, the geometry (s, l, r) and "!" when the
// train derails there all the same.
struct RoutingCase {
  const char* name;
  std::function<std::unique_ptr<Hex>()> make;
  int n_configs;
  // May lie outside the kind's settings: Track_AC_AE_CE is also tried at 3 and -1, where its three
  // routes still lead the train but all derail it.
  int config;
  const char* cells[6];
};

// The arguments are captured by value, so a row can build its piece long after the table was set
// up, and each call gives a new one.
template <class Piece, class... Args>
std::function<std::unique_ptr<Hex>()> maker(Args... args) {
  return [=] { return std::make_unique<Piece>(args...); };
}

// In the first Track_AD_AC row, "Ar!" under F means that a train travelling F leaves in A along
// the right-hand curve but derails, because setting 0 is for the straight route. At setting 1 the
// same cell is "Ar" and the straight "As!" derails instead.
const RoutingCase routing_cases[] = {
    {"Tile", maker<Tile>(), 1, 0, {"-", "-", "-", "-", "-", "-"}},
    {"Track", maker<Track>(), 1, 0, {"-", "-", "-", "-", "-", "-"}},
    {"Platform", maker<Platform>(), 1, 0, {"-", "-", "-", "-", "-", "-"}},
    {"Station", maker<Station>(1), 1, 0, {"-", "-", "-", "-", "-", "-"}},
    {"Lake", maker<Lake>(outline_round2, 0.01, 42), 1, 0, {"-", "-", "-", "-", "-", "-"}},
    {"Peak", maker<Peak>(0, 0, 3, outline_tri2, 44), 1, 0, {"-", "-", "-", "-", "-", "-"}},
    {"Mesa", maker<Mesa>(2, outline_round0p3, outline_round, 44), 1, 0, {"-", "-", "-", "-", "-", "-"}},
    {"Track_A", maker<Track_A>(), 1, 0, {"-", "-", "-", "Ds", "-", "-"}},
    {"Track_AD", maker<Track_AD>(), 1, 0, {"As", "-", "-", "Ds", "-", "-"}},
    {"Track_AC", maker<Track_AC>(), 1, 0, {"-", "-", "-", "Cl", "-", "Ar"}},
    {"Track_AD_AC", maker<Track_AD_AC>(), 2, 0, {"As", "-", "-", "Ds", "-", "Ar!"}},
    {"Track_AD_AC", maker<Track_AD_AC>(), 2, 1, {"As!", "-", "-", "Cl", "-", "Ar"}},
    {"Track_AD_AE", maker<Track_AD_AE>(), 2, 0, {"As", "Al!", "-", "Ds", "-", "-"}},
    {"Track_AD_AE", maker<Track_AD_AE>(), 2, 1, {"As!", "Al", "-", "Er", "-", "-"}},
    {"Track_AC_DF", maker<Track_AC_DF>(), 1, 0, {"Fl", "-", "Dr", "Cl", "-", "Ar"}},
    {"Track_AC_AE", maker<Track_AC_AE>(), 2, 0, {"-", "Al!", "-", "Cl", "-", "Ar"}},
    {"Track_AC_AE", maker<Track_AC_AE>(), 2, 1, {"-", "Al", "-", "Er", "-", "Ar!"}},
    {"Track_AD_BE", maker<Track_AD_BE>(), 1, 0, {"As", "Bs", "-", "Ds", "Es", "-"}},
    {"Track_AC_AE_CE", maker<Track_AC_AE_CE>(), 3, 0, {"-", "Al!", "-", "Cl", "-", "Ar"}},
    {"Track_AC_AE_CE", maker<Track_AC_AE_CE>(), 3, 1, {"-", "Cr", "-", "Cl!", "-", "El"}},
    {"Track_AC_AE_CE", maker<Track_AC_AE_CE>(), 3, 2, {"-", "Al", "-", "Er", "-", "El!"}},
    {"Track_AC_AE_CE", maker<Track_AC_AE_CE>(), 3, 3, {"-", "Al!", "-", "Cl!", "-", "El!"}},
    {"Track_AC_AE_CE", maker<Track_AC_AE_CE>(), 3, -1, {"-", "Al!", "-", "Cl!", "-", "El!"}},
    {"Track_AD_CE", maker<Track_AD_CE>(), 1, 0, {"As", "Cr", "-", "Ds", "-", "El"}},
};

TEST(Routing, EveryKindSettingAndDirectionFollowsTheTable) {
  // Progress runs from -1 at the entry edge through 0 in the middle to 1 at the exit. All five
  // values are exact binary fractions, so the same input gives comparable results on both sides.
  const double throughs[] = {-1, -0.4375, 0, 0.5, 1};
  for (const RoutingCase& c : routing_cases) {
    std::unique_ptr<Hex> hex = c.make();
    hex->set_config(c.config);
    EXPECT_EQ(hex->get_n_configs(), c.n_configs) << c.name;
    // Points return the setting they were given, even one out of range; other kinds stay at 0.
    EXPECT_EQ(hex->get_config(), c.n_configs > 1 ? c.config : 0) << c.name;
    if (c.n_configs == 1) {
      // Pieces without settings have no id, which is reported as -1.
      EXPECT_EQ(hex->get_config_id(), -1) << c.name;
    }
    for (HexDir d : all_dirs) {
      // Using the direction as an index, and turning the exit letter back into one below, requires
      // HexDir_A to HexDir_F to be 0 to 5.
      const std::string cell = c.cells[d];
      const std::string where = std::string(c.name) + " set " + std::to_string(c.config) + " entered " + "ABCDEF"[d];
      const bool off_rails = cell == "-";
      // Off the rails the train keeps its direction and follows the straight geometry, so "-"
      // needs no exit letter.
      const HexDir exit = off_rails ? d : HexDir(cell[0] - 'A');
      const char geometry = off_rails ? 's' : cell[1];
      const bool derails = off_rails || cell.back() == '!';
      EXPECT_EQ(hex->exit_dir(d), exit) << where;
      EXPECT_EQ(hex->enter_will_derail(d), derails) << where;
      // Running into the buffer is kept apart from derailing: Track_A entered in D is "Ds" without
      // the mark, so it hits the buffer but does not derail.
      const bool buffers = std::string(c.name) == "Track_A" && d == HexDir_D;
      EXPECT_EQ(hex->enter_will_hit_buffer(d), buffers) << where;
      for (double t : throughs) {
        const Xyz pos = geometry == 'l'   ? Hex::train_position_left(d, t)
                        : geometry == 'r' ? Hex::train_position_right(d, t)
                                          : Hex::train_position_straight(d, t);
        const double dir = geometry == 'l'   ? Hex::train_direction_left(d, t)
                           : geometry == 'r' ? Hex::train_direction_right(d, t)
                                             : Hex::train_direction_straight(d, t);
        // Compared without tolerance: the piece must return the very value of the static function
        // for its curve.
        EXPECT_EQ(hex->train_position(d, t), pos) << where << " at " << t;
        EXPECT_EQ(hex->train_direction(d, t), dir) << where << " at " << t;
      }
    }
  }
}

// Ids continue through the process and earlier tests may have taken some, so they are compared
// with the first one here. The plain track between the points uses none up, which is why third is
// only 2 further on.
TEST(Routing, PointsTakeIdsInConstructionOrderAndStartAtSettingZero) {
  Track_AD_AC first;
  Track_AC_AE_CE second;
  Track_AD plain;
  Track_AD_AE third;
  EXPECT_EQ(second.get_config_id(), first.get_config_id() + 1);
  EXPECT_EQ(third.get_config_id(), first.get_config_id() + 2);
  EXPECT_EQ(first.get_config(), 0);
  EXPECT_EQ(second.get_config(), 0);
  // A piece without points ignores the setting.
  plain.set_config(1);
  EXPECT_EQ(plain.get_config(), 0);
}

void expect_near(const Xyz& got, const Xyz& want) {
  EXPECT_NEAR(got.x, want.x, 1e-6);
  EXPECT_NEAR(got.y, want.y, 1e-6);
  EXPECT_EQ(got.z, want.z);
}

TEST(Routing, TrackGeometries) {
  EXPECT_EQ(Hex::train_position_straight(HexDir_A, 0), Xyz(0, 0, 0.1));
  EXPECT_EQ(Hex::train_position_straight(HexDir_A, -1), Xyz(0, -0.8660254037844386, 0.1));
  expect_near(Hex::train_position_straight(HexDir_B, 1), {0.75, 0.4330127, 0.1});
  expect_near(Hex::train_position_left(HexDir_A, 1), {-0.75, 0.4330127, 0.1});
  expect_near(Hex::train_position_left(HexDir_A, -1), {0, -0.8660254, 0.1});
  // The curve turns round (-1.5, -0.8660254) with radius 1.5. Halfway, at 30 degrees, x is -1.5 +
  // 1.2990381 = -0.200962 and y is -0.8660254 + 0.75 = -0.116025.
  expect_near(Hex::train_position_left(HexDir_A, 0), {-0.200962, -0.116025, 0.1});
  expect_near(Hex::train_position_right(HexDir_A, 1), {0.75, 0.4330127, 0.1});
  expect_near(Hex::train_position_left(HexDir_D, -1), {0, 0.8660254, 0.1});
  expect_near(Hex::train_position_left(HexDir_D, 1), {0.75, -0.4330127, 0.1});
  // The left curve from A ends at 150 degrees, the heading of F. The straight heading of F below
  // is -210 degrees, the same direction a full turn away, so headings must not be compared as
  // plain numbers between curves.
  EXPECT_EQ(Hex::train_direction_left(HexDir_A, 1), 2.6179938779916667);
  EXPECT_EQ(Hex::train_direction_right(HexDir_A, 1), 0.5235987755983333);
  // Headings are not reduced into any range.
  EXPECT_EQ(Hex::train_direction_straight(HexDir_F, 0.5), -3.665191429188334);
}

}  // namespace
