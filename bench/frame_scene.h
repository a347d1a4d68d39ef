#pragma once
// The built-in scene as the frame loop sees it, for the frame benchmarks: loops run headless on scripted
// keys, from the default camera or from the cab a few hundred frames into a ride.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "compiler/allocator.h"
#include "compiler/frame_loop.h"
#include "compiler/headless.h"

namespace frame_bench {
enum Camera { default_camera = 0, cab_camera = 1 };
enum Style { polygons = 0, wireframe = 1 };
inline constexpr int ride_frames = 300;

// Every benchmark runs with the allocator set up as the tool sets it at start-up.
inline const bool freed_memory_kept = (keep_freed_memory(), true);

// Runs f with standard output sent to /dev/null: the scene prints its routes when it is made.
template <typename F>
auto quietly(F f) {
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  auto result = f();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  return result;
}

// A headless loop whose first frame is on the screen; the cab camera's train has run ride_frames frames.
// Frames after that keep riding ("G" stays on).
inline std::unique_ptr<FrameLoop> make_loop(Camera camera, Style style) {
  std::string keys = camera == cab_camera ? "cG" : "";
  if (style == wireframe) keys += 'W';
  auto loop = quietly([&] {
    return std::make_unique<FrameLoop>(scripted_viewers(keys, 1L << 40), false);
  });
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
