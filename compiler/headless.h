#pragma once
#include <string>

#include "compiler/cli_options.h"
#include "compiler/frame_loop.h"

// Viewers of a run without a display: the main window types keys, one per frame (frame_limit as for
// ScriptedViewer); the other windows show nothing.
FrameLoop::ViewerFactory scripted_viewers(std::string keys, long frame_limit = 0);

// Runs the frame loop with scripted viewers and no display; returns the exit status.
int run_headless(const CliOptions& options, Layout layout);
