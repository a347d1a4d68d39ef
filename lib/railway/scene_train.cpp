// Train motion: 32 steps through every hex, following the routing whatever the points say; only the report
// ahead warns of derailing and buffers.

#include "railway/scene.h"

void Scene::position_train(int p, int q, HexDir hexdir, int steps) {
  p_train = p;
  q_train = q;
  hexdir_train = hexdir;
  steps_train = steps;
}

// Leaving the layout (in the built-in one, only beyond the buffers) sends the train back to its start.
void Scene::move_train(bool fast) {
  const HexAt* hex = get_hexat(p_train, q_train);
  if (hex == nullptr || !has_track) {
    return;
  }
  steps_train += fast ? 2 : 1;
  if (steps_train < 32) {
    return;
  }
  steps_train = 0;
  hexdir_train = hex->exit_dir(hexdir_train);
  travel(hexdir_train, p_train, q_train);
  if (get_hexat(p_train, q_train) == nullptr) {
    restart_train();
  }
}

// In the built-in layout the train always stands on a placed hex: the start holds one and motion restarts it
// off the layout. A layout without a hex at the start leaves it on the bare grid, as if on a straight.
Xyz Scene::get_train_position() const {
  const double through = steps_to_through(steps_train);
  const HexAt* hex = get_hexat(p_train, q_train);
  if (hex == nullptr) return Pqz(p_train, q_train, 0).to_xyz() + Hex::train_position_straight(hexdir_train, through);
  return hex->train_position(hexdir_train, through);
}

double Scene::get_train_direction() const {
  const double through = steps_to_through(steps_train);
  const HexAt* hex = get_hexat(p_train, q_train);
  if (hex == nullptr) return Hex::train_direction_straight(hexdir_train, through);
  return hex->train_direction(hexdir_train, through);
}
