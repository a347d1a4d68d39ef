#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <memory>

#include "railway/models/rolling_stock.h"
#include "railway/scene.h"
#include "railway/track.h"
#include "support/oplist_read.h"
#include "unit/railway/scene_helpers.h"

namespace {

class SceneModel : public testing::Test {
 protected:
  static void SetUpTestSuite() { scene = std::make_unique<Scene>(); }
  static void TearDownTestSuite() { scene.reset(); }
  void TearDown() override { scene->restart_train(); }

  static std::size_t hexes_size(bool polygons) {
    std::size_t n = 0;
    for (const auto& hex : scene->get_hexs()) n += polygons ? hex->get_polygon().size() : hex->get_wireframe().size();
    return n;
  }
  static std::unique_ptr<Scene> scene;
};
std::unique_ptr<Scene> SceneModel::scene;

TEST_F(SceneModel, PlacedTrackLiesAlongItsRoute) {
  // The straight at (8, 1) turned by 2 runs at 30 degrees through its cell centre.
  const HexAt* hex = scene->get_hexat(8, 1);
  ASSERT_NE(hex, nullptr);
  const ListRead rails = read_list(hex->get_wireframe());
  ASSERT_EQ(rails.shapes.size(), 8u);
  const Xyz centre(12, 8.660254037844386, 0.11);
  for (std::size_t i = 6; i < 8; ++i) {
    const Xyz d = rails.shapes[i].points[1] - rails.shapes[i].points[0];
    EXPECT_NEAR(std::atan2(std::fabs(d.y), std::fabs(d.x)), 0.5235987755983, 1e-9);
    // 0.2 to one side of the line through the centre.
    const Xyz off = rails.shapes[i].points[0] - centre;
    EXPECT_NEAR(std::fabs(off.x * -std::sin(0.5235987755983) + off.y * std::cos(0.5235987755983)), 0.2, 1e-9);
  }
}

TEST_F(SceneModel, PolygonListIsGroundThenPiecesThenLocomotive) {
  const PolygonOpList list = scene->get_polygon();
  const ListRead got = read_list(list);
  EXPECT_EQ(got.cols[0], 1);
  ASSERT_EQ(got.shapes[0].points.size(), 4u);
  EXPECT_EQ(got.shapes[0].points[0], Xyz(-10000, -10000, 0));
  EXPECT_TRUE(front_facing(got.shapes[0].points, {10, 10, 5}));
  EXPECT_EQ(got.cols[1], 2);  // the first placed hex's tile

  // The pieces in placement order, then the locomotive turned to the train's heading at its position.
  PolygonOpList want;
  want.col(1).vertex({-10000, 10000, 0}).vertex({10000, 10000, 0}).vertex({10000, -10000, 0});
  want.vertex({-10000, -10000, 0}).polygon(0, 1, 2, 3);
  for (const auto& hex : scene->get_hexs()) want += hex->get_polygon();
  EXPECT_EQ(scene->get_hexs().size(), 128u);
  const double a = scene->get_train_direction();
  EXPECT_NEAR(a, 0.5235987755983333, 1e-15);
  want += Train().get_polygon().rot_z(a - 1.570796326795).trans(scene->get_train_position());
  const ListRead expected = read_list(want);
  EXPECT_EQ(got.vertices, expected.vertices);
  EXPECT_EQ(got.cols, expected.cols);
  EXPECT_EQ(got.shapes.size(), expected.shapes.size());
  const std::vector<int> last3(got.cols.end() - 19, got.cols.end() - 16);
  EXPECT_EQ(last3, (std::vector<int>{4, 8, 6}));
}

TEST_F(SceneModel, WireframeHasNoGround) {
  const ListRead got = read_list(scene->get_wireframe());
  EXPECT_EQ(got.cols[0], 2);
  EXPECT_EQ(got.vertices[0], read_list(scene->get_hexs()[0]->get_wireframe()).vertices[0]);
  EXPECT_EQ(scene->get_wireframe().size(), hexes_size(false) + Train().get_wireframe().size());
}

TEST_F(SceneModel, LocomotiveLeadsWithItsChimney) {
  // From the start, and travelling along +y where it is only moved, not turned.
  scene->position_train(13, 4, HexDir_A, 16);
  for (int turn = 0; turn < 2; ++turn) {
    const ListRead got = read_list(scene->get_polygon());
    const Xyz pos = scene->get_train_position();
    const double a = scene->get_train_direction();
    const Xyz ahead(std::cos(a), std::sin(a), 0), across(-std::sin(a), std::cos(a), 0);
    const std::size_t n_loco = read_list(Train().get_polygon()).vertices.size();
    for (std::size_t i = got.vertices.size() - n_loco; i < got.vertices.size(); ++i) {
      const Xyz d = got.vertices[i] - pos;
      EXPECT_LE(std::fabs(dot(d, ahead)), 0.6 + 1e-9);
      EXPECT_LE(std::fabs(dot(d, across)), 0.25 + 1e-9);
      if (d.z > 1.2 - 1e-9) {
        EXPECT_NEAR(dot(d, ahead), 0.4, 0.1 + 1e-9);  // the chimney's top
      }
    }
    if (turn == 0) {
      EXPECT_EQ(a, 1.570796326795);
      const ListRead model = read_list(Train().get_polygon().trans(pos));
      EXPECT_EQ(std::vector<Xyz>(got.vertices.end() - static_cast<long>(n_loco), got.vertices.end()), model.vertices);
    }
    scene->restart_train();
  }
}

TEST_F(SceneModel, NoLocomotiveWhereNoPieceIs) {
  scene->position_train(0, 0, HexDir_A, 0);
  EXPECT_EQ(scene->get_polygon().size(), 6 + hexes_size(true));  // after the colour and square of the ground
  EXPECT_EQ(scene->get_wireframe().size(), hexes_size(false));
}

// The list the scene keeps drops the last frame's locomotive before appending this frame's: at every step it is
// the list made afresh, also after a frame with no locomotive.
TEST_F(SceneModel, KeptPolygonListIsTheFreshListEveryFrame) {
  Scene own;  // a scene of its own, whose kept list starts empty
  auto same = [](const PolygonOpList& got, const PolygonOpList& want) {
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(std::memcmp(got.ops().data(), want.ops().data(), want.size() * sizeof(Op)), 0);
    ASSERT_EQ(got.runs().size(), want.runs().size());
    for (std::size_t i = 0; i < want.runs().size(); ++i) {
      const OpRun &g = got.runs()[i], &w = want.runs()[i];
      EXPECT_EQ(std::tie(g.first, g.end, g.vertices, g.col, g.low, g.high),
                std::tie(w.first, w.end, w.vertices, w.col, w.low, w.high));
    }
    for (std::size_t i = 0; i < want.size(); ++i)
      if (want.ops()[i].kind() == Op::polygon_kind) {
        const auto g = got.refs(got.ops()[i]), w = want.refs(want.ops()[i]);
        EXPECT_TRUE(std::equal(g.begin(), g.end(), w.begin(), w.end())) << "operation " << i;
      }
  };
  for (int frame = 0; frame < 6; ++frame) {
    if (frame == 3) own.position_train(0, 0, HexDir_A, 0);  // no piece there: no locomotive
    if (frame == 4) own.restart_train();
    same(own.polygon_list(), own.get_polygon());
    own.move_train(frame % 2 == 0);
  }
}

}  // namespace
