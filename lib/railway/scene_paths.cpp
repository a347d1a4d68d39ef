// The walk that records every run of track reachable from the start, depth first; the order of recording
// fixes the ids and the lines printed at start-up.

#include <optional>
#include <vector>

#include "railway/scene.h"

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

// Every setting of each hex in turn, depth first: everything a setting leads to is walked before the next
// setting. The walk keeps its own stack, as deep as the layout's routes may go; every hex it reaches is left
// at its last setting.
void Scene::walk_paths(int p, int q, HexDir hexdir) {
  struct Entry {
    WalkStart at;
    int config;  // the next setting to walk
  };
  std::vector<Entry> stack;
  const auto enter = [&](const WalkStart& at) {
    if (get_hexat(at.p, at.q) != nullptr) stack.push_back({at, 0});
  };
  enter({p, q, hexdir});
  while (!stack.empty()) {
    const WalkStart at = stack.back().at;
    HexAt* hex = get_hexat(at.p, at.q);
    const int config = stack.back().config++;
    if (config == hex->get_n_configs()) {
      stack.pop_back();
      continue;
    }
    hex->set_config(config);
    if (const auto next = walk_path(*hex, at.hexdir, config)) enter(*next);
  }
}

// Records the run that starts in hex unless it is recorded already. A key is recorded before what follows it
// is walked, and a recorded key is never walked again, so the walk ends.
std::optional<WalkStart> Scene::walk_path(const HexAt& hex, HexDir hexdir, int config) {
  const int p = hex.get_p();
  const int q = hex.get_q();
  if (find_path(p, q, hexdir, config) != nullptr) {
    return std::nullopt;
  }
  const auto plain_track = [](const HexAt& h, HexDir d) {
    return h.get_n_configs() == 1 && !h.enter_will_derail(d) && !h.enter_will_hit_buffer(d);
  };
  if (plain_track(hex, hexdir)) {
    // Follow the plain track up to the next points, dead end or edge of the layout. A closed loop of
    // plain track is recorded as one lap back to the start; the count limit (every hex entered from
    // every side) only guards against pieces that would not route like real track.
    const int max_count = 6 * static_cast<int>(hexs.size());
    int p_end = p;
    int q_end = q;
    HexDir d = hexdir;
    const HexAt* h = &hex;
    int count = 0;
    do {
      ++count;
      d = h->exit_dir(d);
      travel(d, p_end, q_end);
      h = get_hexat(p_end, q_end);
    } while (h != nullptr && plain_track(*h, d) && !(p_end == p && q_end == q && d == hexdir) && count < max_count);
    paths.push_back(Path(p, q, hexdir, 0, count, p_end, q_end, d, true, true));
    return WalkStart{p_end, q_end, d};
  }
  const HexDir d = hex.exit_dir(hexdir);
  int p_end = p;
  int q_end = q;
  travel(d, p_end, q_end);
  paths.push_back(Path(p, q, hexdir, config, 1, p_end, q_end, d, true, true));
  if (hex.enter_will_derail(hexdir) || hex.enter_will_hit_buffer(hexdir)) {
    return std::nullopt;
  }
  return WalkStart{p_end, q_end, d};
}
