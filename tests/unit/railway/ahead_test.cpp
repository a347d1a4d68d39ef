/*
 * Checks what a Scene tells of the track ahead of a position and heading: the next points and how
 * they are set, buffers or the end of the track. ahead_of() writes this as text into the caller's
 * buffer, while points_ahead_of() returns the points themselves or null; the train variants start
 * from the train's own place. Each Ahead test gets a fresh Scene, so points thrown in one test do
 * not carry over to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene_helpers.h"

namespace {

std::string report(const Scene& scene, int p, int q, HexDir dir) {
  Report desc;
  // With nothing to report, the call must still write a terminator: the filler would show if the
  // buffer were left alone.
  desc.fill('#');
  scene.ahead_of(p, q, dir, desc);
  return desc.data();
}

std::string points_text(int p, int q, int id, int setting, const std::string& tail) {
  return "points at p=" + std::to_string(p) + ",q=" + std::to_string(q) + ", id=" + std::to_string(id) +
         ", currently set " + std::to_string(setting) + tail;
}

class Ahead : public testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<Scene>();
    // Expected ids are offsets from this one, so the tests do not depend on where the numbering
    // starts.
    first_id = scene->get_hexat(11, 2)->get_config_id();
  }
  std::unique_ptr<Scene> scene;
  int first_id = 0;
};

TEST_F(Ahead, ReportsWhatLiesWithinFiveHexes) {
  const struct {
    int p, q;
    HexDir dir;
    std::string want;
  } cases[] = {
      {8, 1, HexDir_B, points_text(11, 2, first_id + 0, 1, ", turn right, in 4 hexes")},
      {12, 2, HexDir_B, points_text(13, 2, first_id + 1, 1, ", turn left, in 1 hexes")},
      {16, 2, HexDir_B, points_text(21, 2, first_id + 6, 1, ", turn left, in 5 hexes")},
      {14, 2, HexDir_B, ""},  // the same points, seven positions ahead
      {10, 10, HexDir_D, points_text(10, 9, first_id + 2, 2, ", turn right, in 1 hexes")},
      {27, 5, HexDir_A, "HIT BUFFERS, in 3 hexes"},
      {27, 8, HexDir_A, "OFF TRACK, in 1 hexes"},
      {0, 0, HexDir_A, "OFF TRACK"},
      {40, 2, HexDir_B, "OFF TRACK"},
      // Across the bypass and the main line, which derail the train but do not end the look ahead.
      {9, 0, HexDir_A, "OFF TRACK, in 3 hexes"},
  };
  for (const auto& c : cases) EXPECT_EQ(report(*scene, c.p, c.q, c.dir), c.want) << c.p << "," << c.q;
}

TEST_F(Ahead, ThrowingThePointsChangesTheReport) {
  HexAt* points = scene->points_ahead_of_train();
  ASSERT_EQ(points, scene->get_hexat(11, 2));
  // Steps to the next setting and wraps round: here from 1 to 0, which turns a clear route into a
  // derailment.
  points->set_config((points->get_config() + 1) % points->get_n_configs());
  Report desc;
  scene->ahead_of_train(desc);
  EXPECT_EQ(std::string(desc.data()), points_text(11, 2, first_id, 0, ", turn right, will DERAIL, in 4 hexes"));
}

TEST_F(Ahead, TheLongestLineFitsTheBuffer) {
  // The same setting lets a train from 12,2 turn left, but derails one that comes from the other
  // side.
  scene->get_hexat(13, 2)->set_config(1);
  const std::string want = points_text(13, 2, first_id + 1, 1, ", straight ahead, will DERAIL, in 2 hexes");
  EXPECT_EQ(report(*scene, 15, 2, HexDir_E), want);
  // 82 characters with the id 1 it has in the tool.
  EXPECT_EQ(points_text(13, 2, 1, 1, ", straight ahead, will DERAIL, in 2 hexes").size(), 82u);
}

TEST_F(Ahead, ACutReportStaysTerminated) {
  char small[12];
  scene->ahead_of(8, 1, HexDir_B, small);
  // Twelve chars hold eleven of text and the terminator.
  EXPECT_STREQ(small, "points at p");
  char tiny[1] = {'#'};
  scene->ahead_of(8, 1, HexDir_B, tiny);
  EXPECT_EQ(tiny[0], '\0');
  // An empty span has no room even for the terminator, so the call has to return without writing.
  scene->ahead_of(8, 1, HexDir_B, std::span<char>());
}

TEST_F(Ahead, FindsTheNextPointsThroughDerailmentsAndBuffers) {
  EXPECT_EQ(scene->points_ahead_of(8, 1, HexDir_B), scene->get_hexat(11, 2));
  // The five-hex limit of the report does not apply here: these points are seven hexes on.
  EXPECT_EQ(scene->points_ahead_of(14, 2, HexDir_B), scene->get_hexat(21, 2));
  EXPECT_EQ(scene->points_ahead_of(27, 5, HexDir_A), nullptr);  // the siding ends without points
  EXPECT_EQ(scene->points_ahead_of(0, 0, HexDir_A), nullptr);
}

TEST(AheadOnALoop, NoPointsOnAClosedLoopOfPlainTrack) {
  const auto scene = std::make_unique<Scene>(ring_layout());
  // With neither points nor an end of track to stop at, the search must notice that it has gone
  // round, or it would never return.
  EXPECT_EQ(scene->points_ahead_of(7, 2, HexDir_B), nullptr);
  EXPECT_EQ(scene->points_ahead_of(8, 0, HexDir_D), nullptr);
  Report desc;
  scene->ahead_of(7, 2, HexDir_B, desc);
  EXPECT_STREQ(desc.data(), "");
}

}  // namespace
