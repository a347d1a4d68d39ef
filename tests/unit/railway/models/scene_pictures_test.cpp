// The assembled scene rendered through the two start-up cameras, compared pixel for pixel with pictures
// checked in beside this test. Any change of a model or a renderer shows as a difference here; after a
// deliberate change, run the test with VELMORA_UPDATE_GOLDEN=1 to rewrite the pictures, and look at them.

#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "chip/palette.h"
#include "railway/scene.h"
#include "render/view.h"
#include "support/golden.h"
#include "unit/railway/scene_helpers.h"

namespace {

// The frame loop's cameras: 90 degrees across, atan(2/3) either side vertically.
View camera() {
  View v;
  v.hangle = 0.7853981633974483;
  v.vangle = 0.5880026035475675;
  return v;
}

View free_camera() {
  View v = camera();
  v.eye = {10, 10, 5};
  v.forward = {0, 0, -1};
  v.up = {0, 1, 0};
  return v;
}

// In the cab: 0.51 ahead of the train's position along its heading and 0.9 up, looking along the track.
View cab_camera(const Scene& scene) {
  View v = camera();
  v.forward = Xyz(1, 0, 0).rot_z(scene.get_train_direction());
  v.eye = scene.get_train_position() + v.forward * 0.51 + Xyz(0, 0, 0.9);
  v.up = {0, 0, 1};
  return v;
}

Bitmap picture(const Scene& scene, const View& view, bool wireframe) {
  Bitmap b(768, 512, 8);
  palette8(b);
  b.clear(0);
  if (wireframe)
    scene.get_wireframe().render(view, b);
  else
    scene.get_polygon().render(view, b, {1, 1, 5}, 0);
  return b;
}

class ScenePictures : public testing::Test {
 protected:
  static void SetUpTestSuite() { scene = std::make_unique<Scene>(); }
  static void TearDownTestSuite() { scene.reset(); }
  static std::unique_ptr<Scene> scene;
};
std::unique_ptr<Scene> ScenePictures::scene;

const std::string golden = "unit/railway/models/golden/";

TEST_F(ScenePictures, FreeCameraPolygons) {
  expect_matches_golden(picture(*scene, free_camera(), false), golden + "free.png");
}
TEST_F(ScenePictures, FreeCameraWireframe) {
  expect_matches_golden(picture(*scene, free_camera(), true), golden + "free_wire.png");
}
TEST_F(ScenePictures, CabCameraPolygons) {
  expect_matches_golden(picture(*scene, cab_camera(*scene), false), golden + "cab.png");
}

}  // namespace
