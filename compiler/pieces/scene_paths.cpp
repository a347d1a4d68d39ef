// The walk that records every run of track reachable from the start, depth first; the order of recording
// fixes the ids and the lines printed at start-up.

#include <iostream>

#include "compiler/pieces/scene.h"

void Scene::add_path(const Path& path) {
  if (listing == PathListing::printed) std::cout << "adding " << path << '\n' << std::flush;
  paths.push_back(path);
}

const Path* Scene::find_path(int p, int q, HexDir hexdir, int config) const {
  for (const Path& path : paths) {
    if (path.p_start == p && path.q_start == q && path.hexdir_start == hexdir && path.config_start == config) {
      return &path;
    }
  }
  return nullptr;
}

const Path* Scene::find_a_path(int p, int q, HexDir hexdir) const {
  for (const Path& path : paths) {
    if (path.p_start == p && path.q_start == q && path.hexdir_start == hexdir) {
      return &path;
    }
  }
  return nullptr;
}

// Every setting of the hex in turn; the hex is left at its last setting.
void Scene::walk_paths(int p, int q, HexDir hexdir) {
  HexAt* hex = get_hexat(p, q);
  if (hex == nullptr) {
    return;
  }
  for (int config = 0; config < hex->get_n_configs(); ++config) {
    hex->set_config(config);
    walk_path(p, q, hexdir, config);
  }
}

// The depth is bounded by the number of distinct (position, direction, setting) keys: a key is recorded
// before its successors are walked, and a recorded key is never walked again.
void Scene::walk_path(int p, int q, HexDir hexdir, int config) {
  if (find_path(p, q, hexdir, config) != nullptr) {
    return;
  }
  const HexAt* hex = get_hexat(p, q);
  if (hex == nullptr) {
    return;
  }
  const auto plain_track = [](const HexAt& h, HexDir d) {
    return h.get_n_configs() == 1 && !h.enter_will_derail(d) && !h.enter_will_hit_buffer(d);
  };
  if (plain_track(*hex, hexdir)) {
    // Follow the plain track up to the next points, dead end or edge of the layout. A closed loop of
    // plain track is recorded as one lap back to the start; the count limit (every hex entered from
    // every side) only guards against pieces that would not route like real track.
    const int max_count = 6 * static_cast<int>(hexs.size());
    int p_end = p;
    int q_end = q;
    HexDir d = hexdir;
    const HexAt* h = hex;
    int count = 0;
    do {
      ++count;
      d = h->exit_dir(d);
      travel(d, p_end, q_end);
      h = get_hexat(p_end, q_end);
    } while (h != nullptr && plain_track(*h, d) && !(p_end == p && q_end == q && d == hexdir) && count < max_count);
    add_path(Path(p, q, hexdir, 0, count, p_end, q_end, d, true, true));
    walk_paths(p_end, q_end, d);
    return;
  }
  const HexDir d = hex->exit_dir(hexdir);
  int p_end = p;
  int q_end = q;
  travel(d, p_end, q_end);
  add_path(Path(p, q, hexdir, config, 1, p_end, q_end, d, true, true));
  if (hex->enter_will_derail(hexdir) || hex->enter_will_hit_buffer(hexdir)) {
    return;
  }
  walk_paths(p_end, q_end, d);
}
