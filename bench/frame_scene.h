#pragma once
// The built-in scene as the frame loop sees it, for the frame benchmarks: loops run headless on scripted
// keys, from the default camera or from the cab a few hundred frames into a ride.
#include <limits>
#include <memory>
#include <string>

#include "apps/velmora/allocator.h"
#include "apps/velmora/headless.h"
#include "ride/frame_loop.h"

namespace frame_bench {
enum Camera { default_camera = 0, cab_camera = 1 };
enum Style { polygons = 0, wireframe = 1 };
inline constexpr int ride_frames = 300;

// Every benchmark runs with the allocator set up as the tool sets it at start-up.
inline const bool freed_memory_kept = (keep_freed_memory(), true);

// Benchmarks step their loops by hand, on past the end of the keys.
inline void keep_stepping(FrameLoop& loop) { loop.set_frame_limit(std::numeric_limits<long>::max()); }

// A headless loop whose first frame is on the screen; the cab camera's train has run ride_frames frames.
// Frames after that keep riding ("G" stays on).
inline std::unique_ptr<FrameLoop> make_loop(Camera camera, Style style) {
  std::string keys = camera == cab_camera ? "cG" : "";
  if (style == wireframe) keys += 'W';
  auto loop = std::make_unique<FrameLoop>(hidden_viewers(), KeySource::script(keys), false, nullptr);
  keep_stepping(*loop);
  const int frames = camera == cab_camera ? ride_frames : static_cast<int>(keys.size()) + 1;
  for (int i = 0; i < frames; ++i) loop->step();
  return loop;
}

// One loop per camera and style, made on first use and kept for the whole run.
inline FrameLoop& shared_loop(Camera camera, Style style) {
  static std::unique_ptr<FrameLoop> loops[2][2];
  auto& loop = loops[camera][style];
  if (!loop) loop = make_loop(camera, style);
  return *loop;
}

inline const View& camera_view(const FrameLoop& loop, Camera camera) {
  return camera == cab_camera ? loop.cab_camera() : loop.free_camera();
}

inline const char* camera_name(Camera camera) { return camera == cab_camera ? "cab" : "default"; }
}  // namespace frame_bench
