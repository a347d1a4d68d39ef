#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "apps/velmora/headless.h"
#include "ride/frame_loop.h"

// A headless loop that types the given keys, one per frame; what it prints goes to console, by default nowhere.
struct ScriptedLoop {
  explicit ScriptedLoop(const std::string& keys, long frame_limit = 0, std::ostream* console = nullptr)
      : loop(std::make_unique<FrameLoop>(hidden_viewers(), KeySource::script(keys), false, console)) {
    loop->set_frame_limit(frame_limit);
  }
  std::unique_ptr<FrameLoop> loop;
};
