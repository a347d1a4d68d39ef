#pragma once
#include <memory>
#include <sstream>
#include <string>

#include "railway/scene.h"
#include "railway/track.h"

// Ids of points and paths run on across the scenes of one process, so tests compare them relative to the
// scene's first.

// The start-up listing of the scene's routes.
inline std::string route_listing(const Scene& scene) {
  std::ostringstream out;
  list_paths(scene.get_paths(), out);
  return out.str();
}

// A closed loop of plain track without points: six curves round the cell (7, 1), run clockwise from (7, 2)
// entered travelling B, where the path walk starts.
inline Layout ring_layout() {
  Layout ring;
  const int cells[6][3] = {{7, 2, 4}, {8, 1, 3}, {8, 0, 2}, {7, 0, 1}, {6, 1, 0}, {6, 2, 5}};
  for (const auto& c : cells) ring.put(std::make_unique<Track_AC>(), c[0], c[1], c[2]);
  ring.walk = {7, 2, HexDir_B};
  ring.train = {7, 2, HexDir_B, 0};
  return ring;
}
