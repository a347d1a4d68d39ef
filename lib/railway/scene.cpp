#include "railway/scene.h"

#include <algorithm>

Scene::Scene() : Scene(built_in_layout()) {}

Scene::Scene(Layout layout) : hexs(std::move(layout.hexs)), train_start(layout.train) {
  index_hexs();
  build_fixed_lists();
  has_track = std::ranges::any_of(hexs, [](const auto& hex) { return has_any_rail(*hex); });
  // Without track there are no routes, only pieces that derail everything.
  if (has_track) walk_paths(layout.walk.p, layout.walk.q, layout.walk.hexdir);
  restart_train();
}

void Scene::index_hexs() {
  for (const auto& hex : hexs) {
    min_p = std::min(min_p, hex->get_p());
    max_p = std::max(max_p, hex->get_p());
    min_q = std::min(min_q, hex->get_q());
    max_q = std::max(max_q, hex->get_q());
  }
  if (hexs.empty()) {
    return;  // the box is inverted and holds nothing
  }
  hex_index.assign(static_cast<std::size_t>(max_p - min_p + 1) * static_cast<std::size_t>(max_q - min_q + 1),
                   nullptr);
  // Where two hexes share a cell the later one is found; both are still drawn.
  for (const auto& hex : hexs) {
    hex_index[pq_index(hex->get_p(), hex->get_q())] = hex.get();
  }
}

HexAt* Scene::get_hexat(int p, int q) const {
  if (p < min_p || p > max_p || q < min_q || q > max_q) {
    return nullptr;
  }
  return hex_index[pq_index(p, q)];
}
