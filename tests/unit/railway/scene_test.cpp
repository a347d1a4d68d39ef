/*
 * Checks the built-in layout and the building of small custom ones. Tests on the built-in layout
 * share one Scene and cover its pieces, its cell index and its points; the rest fill a Layout by
 * hand and, in two of them, move it into a Scene. Lookups by cell go through get_hexat, which must
 * give null for an empty cell as well as for one outside the bounding box.
 */
#include "railway/scene.h"

#include <gtest/gtest.h>

#include <map>
#include <typeinfo>

#include "railway/buildings.h"
#include "railway/points.h"
#include "railway/terrain.h"
#include "scene_helpers.h"

namespace {

class BuiltInLayout : public testing::Test {
 protected:
  // One scene serves all tests of this fixture, so they may only read it; a test that moved the
  // train or set points would change what the next one sees.
  static void SetUpTestSuite() { scene = new Scene(); }
  static void TearDownTestSuite() {
    delete scene;
    scene = nullptr;
  }
  static inline Scene* scene = nullptr;
};

TEST_F(BuiltInLayout, PlacesTheKindsOfTheTable) {
  std::map<std::string, int> counts;
  // Type names differ between compilers, so they are mapped to fixed words before counting.
  const std::map<std::string, std::string> names = {
      {typeid(Track_AD).name(), "Track_AD"},
      {typeid(Track_AC).name(), "Track_AC"},
      {typeid(Track_AD_AC).name(), "Track_AD_AC"},
      {typeid(Track_A).name(), "Track_A"},
      {typeid(Track_AD_AE).name(), "Track_AD_AE"},
      {typeid(Track_AC_AE_CE).name(), "Track_AC_AE_CE"},
      {typeid(Track_AD_BE).name(), "Track_AD_BE"},
      {typeid(Track_AC_AE).name(), "Track_AC_AE"},
      {typeid(Platform).name(), "Platform"},
      {typeid(Station).name(), "Station"},
      {typeid(Lake).name(), "Lake"},
      {typeid(Mesa).name(), "Mesa"},
      {typeid(Peak).name(), "Peak"},
  };
  for (const auto& hex : scene->get_hexs()) {
    const Hex& piece = hex->piece();
    // typeid of a reference to a polymorphic object gives the type of the actual piece, not Hex.
    const auto name = names.find(typeid(piece).name());
    ASSERT_NE(name, names.end()) << typeid(piece).name();
    ++counts[name->second];
  }
  const std::map<std::string, int> expected = {
      {"Track_AD", 83},      {"Track_AC", 12},   {"Track_AD_AC", 7}, {"Track_A", 5},  {"Track_AD_AE", 2},
      {"Track_AC_AE_CE", 1}, {"Track_AD_BE", 1}, {"Track_AC_AE", 1}, {"Platform", 4}, {"Station", 3},
      {"Lake", 4},           {"Mesa", 4},        {"Peak", 1}};
  // Kinds that do not occur have no entry in counts, so comparing whole maps catches missing and
  // surplus kinds alike. The expected numbers add up to the 128 below.
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(scene->get_hexs().size(), 128u);
}

// Cells are numbered row by row along p. The box is 27 - 0 + 1 = 28 cells wide, so (p, q) has
// index (q + 5) * 28 + p: for (27, 14) that is 19 * 28 + 27 = 559.
TEST_F(BuiltInLayout, IndexesTheBoundingBox) {
  EXPECT_EQ(scene->get_min_p(), 0);
  EXPECT_EQ(scene->get_max_p(), 27);
  EXPECT_EQ(scene->get_min_q(), -5);
  EXPECT_EQ(scene->get_max_q(), 14);
  EXPECT_EQ(scene->pq_index(0, -5), 0);
  EXPECT_EQ(scene->pq_index(27, -5), 27);
  EXPECT_EQ(scene->pq_index(0, -4), 28);
  EXPECT_EQ(scene->pq_index(27, 14), 559);
  // This also shows that no two built-in pieces share a cell, since only the later one would then
  // be found.
  for (const auto& hex : scene->get_hexs()) EXPECT_EQ(scene->get_hexat(hex->get_p(), hex->get_q()), hex.get());

  const HexAt* first = scene->get_hexat(7, 2);
  ASSERT_NE(first, nullptr);
  const Hex& first_piece = first->piece();  // named first: clang warns of a call inside typeid
  EXPECT_EQ(typeid(first_piece), typeid(Track_AD));
  EXPECT_EQ(first->get_rot(), 2);
  EXPECT_EQ(scene->get_hexat(0, 0), nullptr);   // inside the box, nothing placed
  EXPECT_EQ(scene->get_hexat(28, 2), nullptr);  // outside the box
  EXPECT_EQ(scene->get_hexat(0, 15), nullptr);
  EXPECT_EQ(scene->get_hexat(-1, 0), nullptr);
}

TEST_F(BuiltInLayout, NumbersThePointsInTheOrderOfTheTableAndLeavesThemAtTheirLastSetting) {
  const struct {
    int p, q, id_offset, last_setting;
  } points[] = {{11, 2, 0, 1}, {13, 2, 1, 1}, {10, 9, 2, 2}, {1, 8, 3, 1},  {6, 2, 4, 1},  {10, 11, 5, 1},
                {21, 2, 6, 1}, {23, 2, 7, 1}, {24, 2, 8, 1}, {25, 2, 9, 1}, {26, 2, 10, 1}};
  // Earlier scenes may already have taken ids, so the offsets count from the first points of this
  // scene.
  const int first_id = scene->get_hexat(11, 2)->get_config_id();
  int n_points = 0;
  // More than one setting is what marks a piece as points. The 11 found here match the table
  // above, so none is left out.
  for (const auto& hex : scene->get_hexs()) n_points += hex->get_n_configs() > 1;
  EXPECT_EQ(n_points, 11);
  for (const auto& pt : points) {
    const HexAt* hex = scene->get_hexat(pt.p, pt.q);
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->get_config_id(), first_id + pt.id_offset) << pt.p << "," << pt.q;
    EXPECT_EQ(hex->get_config(), pt.last_setting) << pt.p << "," << pt.q;
  }
  EXPECT_EQ(scene->get_hexat(10, 9)->get_n_configs(), 3);
}

TEST(Layout, StraightRuns) {
  Layout layout;
  // A length of zero or less must add nothing.
  layout.straight_p(5, 5, 0);
  layout.straight_q(5, 5, -1);
  EXPECT_TRUE(layout.hexs.empty());
  // The last argument is the number of pieces. Along r each step lowers p and raises q, so two
  // pieces from (3, 3) lie at (3, 3) and (2, 4). The run also fixes the rotation: 1 along r, 0
  // along q and 2 along p.
  layout.straight_r(3, 3, 2);
  layout.straight_q(0, 0, 2);
  layout.straight_p(0, -1, 2);
  const int expected[][3] = {{3, 3, 1}, {2, 4, 1}, {0, 0, 0}, {0, 1, 0}, {0, -1, 2}, {1, -1, 2}};
  ASSERT_EQ(layout.hexs.size(), std::size(expected));
  for (std::size_t i = 0; i < layout.hexs.size(); ++i) {
    EXPECT_EQ(layout.hexs[i]->get_p(), expected[i][0]);
    EXPECT_EQ(layout.hexs[i]->get_q(), expected[i][1]);
    EXPECT_EQ(layout.hexs[i]->get_rot(), expected[i][2]);
    const Hex& piece = layout.hexs[i]->piece();  // named first: clang warns of a call inside typeid
    EXPECT_EQ(typeid(piece), typeid(Track_AD));
  }
}

// Both pieces stay in the scene's list, but the cell index holds one per cell and the later one
// replaces the earlier.
TEST(Layout, LaterHexAtTheSameCellIsTheOneFound) {
  Layout layout;
  layout.put(std::make_unique<Tile>(), 3, 3, 0);
  layout.put(std::make_unique<Track_AD>(), 3, 3, 0);
  const auto scene = std::make_unique<Scene>(std::move(layout));
  EXPECT_EQ(scene->get_hexs().size(), 2u);
  EXPECT_EQ(scene->get_hexat(3, 3), scene->get_hexs()[1].get());
}

TEST(Layout, AnEmptyLayoutHoldsNothing) {
  const auto scene = std::make_unique<Scene>(Layout{});
  EXPECT_EQ(scene->get_hexat(0, 0), nullptr);
  // The built-in layout starts its train in this cell; an empty one has nothing there either.
  EXPECT_EQ(scene->get_hexat(8, 1), nullptr);
  EXPECT_TRUE(scene->get_paths().empty());
  // With no hex under the train, the search ahead must end without a result instead of following a
  // null hex.
  EXPECT_EQ(scene->points_ahead_of_train(), nullptr);
  Report report;
  scene->ahead_of_train(report);
  EXPECT_STREQ(report.data(), "OFF TRACK");
}

}  // namespace
