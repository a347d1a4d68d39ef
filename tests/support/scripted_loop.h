#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/frame_loop.h"
#include "compiler/headless.h"

// A headless loop whose main window types the given keys, one per frame; the scene's start-up routes are kept
// out of the test log.
struct ScriptedLoop {
  explicit ScriptedLoop(const std::string& keys, long frame_limit = 0) {
    testing::internal::CaptureStdout();
    loop = std::make_unique<FrameLoop>(scripted_viewers(keys, frame_limit), false);
    testing::internal::GetCapturedStdout();
  }
  std::unique_ptr<FrameLoop> loop;
};
