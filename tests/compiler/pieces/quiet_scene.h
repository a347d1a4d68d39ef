#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/pieces/scene.h"
#include "compiler/pieces/track.h"

// Builds a scene without letting its start-up lines into the test log; they are handed back on request.
// Ids of points and paths run on across the scenes of one process, so tests compare them relative to the
// scene's first.
template <class... Args>
std::unique_ptr<Scene> quiet_scene(std::string* printed, Args&&... args) {
  testing::internal::CaptureStdout();
  auto scene = std::make_unique<Scene>(std::forward<Args>(args)...);
  const std::string out = testing::internal::GetCapturedStdout();
  if (printed) *printed = out;
  return scene;
}

inline std::unique_ptr<Scene> quiet_scene() { return quiet_scene(nullptr); }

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
