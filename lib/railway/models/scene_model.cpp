#include "chip/scene_colours.h"
#include "railway/models/rolling_stock.h"
#include "railway/scene.h"

// Each piece's model turned by its placement and moved to its cell.
WireOpList HexAt::get_wireframe() const { return hex->get_wireframe().rot_z(angle()).trans(Pqz(p, q, 0).to_xyz()); }

PolygonOpList HexAt::get_polygon() const { return hex->get_polygon().rot_z(angle()).trans(Pqz(p, q, 0).to_xyz()); }

namespace {
// Turning the locomotive by its heading less the model's pi / 2 brings its forward axis +y onto the heading,
// chimney end first.
constexpr double half_pi = 1.570796326795;

// Appends the locomotive, turned to the train's heading and moved to its place on the track; nothing when
// the train's cell holds no piece.
template <typename List>
void append_train(const Scene& scene, List& ol, const List& model) {
  const HexAt* hex = scene.get_hexat(scene.get_p_train(), scene.get_q_train());
  if (!hex) return;
  const double through = steps_to_through(scene.get_steps_train());
  const Xyz pos = hex->train_position(scene.get_hexdir_train(), through);
  const double a = hex->train_direction(scene.get_hexdir_train(), through);
  ol.append_turned(model, a - half_pi, pos);
}
}  // namespace

void Scene::build_fixed_lists() {
  // The ground: a square 20000 units wide at z = 0, facing up; the sky is the picture's clear colour.
  PolygonOpList& ol = fixed_.polygon;
  ol.col(colour::ground);
  ol.vertex({-10000, 10000, 0}).vertex({10000, 10000, 0}).vertex({10000, -10000, 0}).vertex({-10000, -10000, 0});
  ol.polygon(0, 1, 2, 3);
  for (const auto& hex : hexs) {
    fixed_.polygon += hex->get_polygon();
    fixed_.wire += hex->get_wireframe();
  }
  const Train train;
  train_model_ = {train.get_wireframe(), train.get_polygon()};
}

void Scene::get_wireframe(WireOpList& out) const {
  out = fixed_.wire;
  append_train(*this, out, train_model_.wire);
}

void Scene::get_polygon(PolygonOpList& out) const {
  out = fixed_.polygon;
  append_train(*this, out, train_model_.polygon);
  // Its caller keeps it from frame to frame: where nothing has moved, the next render copies this one's pictures.
  out.keep_renders();
}

const PolygonOpList& Scene::polygon_list() {
  if (whole_.is_empty()) {
    whole_ = fixed_.polygon;
    fixed_end_ = whole_.mark();
    whole_.keep_renders();
  } else {
    whole_.back_to(fixed_end_);
  }
  append_train(*this, whole_, train_model_.polygon);
  return whole_;
}

WireOpList Scene::get_wireframe() const {
  WireOpList ol;
  get_wireframe(ol);
  return ol;
}

PolygonOpList Scene::get_polygon() const {
  PolygonOpList ol = fixed_.polygon;
  append_train(*this, ol, train_model_.polygon);
  return ol;
}
