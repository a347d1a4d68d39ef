#include "compiler/pieces/models/rolling_stock.h"
#include "compiler/pieces/scene.h"

// Each piece's model turned by its placement and moved to its cell.
WireOpList HexAt::get_wireframe() const { return hex->get_wireframe().rot_z(angle()).trans(Pqz(p, q, 0).to_xyz()); }

PolygonOpList HexAt::get_polygon() const { return hex->get_polygon().rot_z(angle()).trans(Pqz(p, q, 0).to_xyz()); }

namespace {
// Turning the locomotive by its heading less the model's pi / 2 brings its forward axis +y onto the heading,
// chimney end first.
constexpr double half_pi = 1.570796326795;

// Appends the locomotive, turned to the train's heading and moved to its place on the track; nothing when
// the train's cell holds no piece.
template <typename List, typename Model>
void append_train(const Scene& scene, List& ol, Model model) {
  const HexAt* hex = scene.get_hexat(scene.get_p_train(), scene.get_q_train());
  if (!hex) return;
  const double through = steps_to_through(scene.get_steps_train());
  const Xyz pos = hex->train_position(scene.get_hexdir_train(), through);
  const double a = hex->train_direction(scene.get_hexdir_train(), through);
  ol += model(Train()).rot_z(a - half_pi).trans(pos);
}
}  // namespace

WireOpList Scene::get_wireframe() const {
  WireOpList ol;
  for (const auto& hex : hexs) ol += hex->get_wireframe();
  append_train(*this, ol, [](const Train& train) { return train.get_wireframe(); });
  return ol;
}

PolygonOpList Scene::get_polygon() const {
  PolygonOpList ol;
  // The ground: a square 20000 units wide at z = 0, facing up; the sky is the picture's clear colour.
  ol.col(1);
  ol.vertex({-10000, 10000, 0}).vertex({10000, 10000, 0}).vertex({10000, -10000, 0}).vertex({-10000, -10000, 0});
  ol.polygon(0, 1, 2, 3);
  for (const auto& hex : hexs) ol += hex->get_polygon();
  append_train(*this, ol, [](const Train& train) { return train.get_polygon(); });
  return ol;
}
