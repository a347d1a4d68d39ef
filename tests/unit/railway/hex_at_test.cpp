/*
 * Checks that a placed piece answers in world terms: a world direction is looked up in the piece's
 * own frame, and the answer is turned back by the placement's rotation. The constructor takes the
 * piece, p, q and the rotation in anticlockwise steps of 60 degrees.
 */
#include "railway/hex_at.h"

#include <gtest/gtest.h>

#include "railway/points.h"
#include "railway/track.h"

namespace {

TEST(HexAt, TurnsWorldDirectionsIntoThePiecesAndBack) {
  const HexAt straight(std::make_unique<Track_AD>(), 8, 1, 2);
  // With rotation 2, world B (1) is the piece's D (3), so the A to D rail joins world E and B.
  EXPECT_EQ(straight.exit_dir(HexDir_B), HexDir_B);
  EXPECT_EQ(straight.exit_dir(HexDir_E), HexDir_E);
  EXPECT_FALSE(straight.enter_will_derail(HexDir_B));
  EXPECT_TRUE(straight.enter_will_derail(HexDir_A));

  const HexAt curve(std::make_unique<Track_AC>(), 11, 1, 2);
  EXPECT_EQ(curve.exit_dir(HexDir_B), HexDir_A);  // a left turn
  EXPECT_FALSE(curve.enter_will_derail(HexDir_B));

  const HexAt buffers(std::make_unique<Track_A>(), 27, 8, 3);
  EXPECT_TRUE(buffers.enter_will_hit_buffer(HexDir_A));
  EXPECT_FALSE(buffers.enter_will_hit_buffer(HexDir_D));
}

TEST(HexAt, PlacesTheTrainOnTheGrid) {
  const HexAt straight(std::make_unique<Track_AD>(), 8, 1, 2);
  const Xyz centre = straight.train_position(HexDir_B, 0);
  EXPECT_NEAR(centre.x, 12, 1e-12);
  EXPECT_NEAR(centre.y, 8.660254037844386, 1e-12);
  EXPECT_EQ(centre.z, 0.1);
  // Position runs from -1 at the entry edge to 1 at the exit edge. Half a cell is root3 / 2, so at
  // 30 degrees x changes by 0.866 * 0.866 = 0.75.
  const Xyz entry = straight.train_position(HexDir_B, -1);
  EXPECT_NEAR(entry.x, 11.25, 1e-6);
  EXPECT_NEAR(entry.y, 8.227241, 1e-6);
  const Xyz exit = straight.train_position(HexDir_B, 1);
  EXPECT_NEAR(exit.x, 12.75, 1e-6);
  EXPECT_NEAR(exit.y, 9.093267, 1e-6);
  for (double t : {-1.0, 0.0, 1.0}) EXPECT_NEAR(straight.train_direction(HexDir_B, t), 0.5235987755983333, 1e-15);
  // The piece's heading plus the turn, not reduced.
  EXPECT_EQ(straight.train_direction(HexDir_B, 0), Hex::train_direction_straight(HexDir_D, 0) + 2 * rad60);
}

TEST(HexAt, ForwardsTheSetting) {
  HexAt plain(std::make_unique<Track_AD>(), 0, 0, 0);
  EXPECT_EQ(plain.get_config_id(), -1);
  plain.set_config(1);
  EXPECT_EQ(plain.get_config(), 0);

  HexAt points(std::make_unique<Track_AD_AC>(), 11, 2, 5);
  EXPECT_EQ(points.get_n_configs(), 2);
  EXPECT_EQ(points.get_config_id(), points.piece().get_config_id());
  EXPECT_EQ(points.exit_dir(HexDir_E), HexDir_E);
  points.set_config(1);
  EXPECT_EQ(points.piece().get_config(), 1);
  // World E is the piece's D, since 4 + 5 wraps to 3. The second setting leaves by C, which turned
  // back is world D.
  EXPECT_EQ(points.exit_dir(HexDir_E), HexDir_D);
}

// Nothing is compared here: building and destroying a cell with a null piece must simply not
// crash.
TEST(HexAt, WithoutAPieceReleasesNothingElse) { HexAt empty(nullptr, 0, 0, 0); }

}  // namespace
