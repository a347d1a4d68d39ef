#pragma once
#include "cli_options.h"
#include "ride/frame_loop.h"

// Viewers of a run without a display: they show nothing; the loop's keys come from a script.
FrameLoop::ViewerFactory hidden_viewers();

// Runs the frame loop with scripted viewers and no display; returns the exit status.
int run_headless(const CliOptions& options, Layout layout);
