#pragma once
#include "cli_options.h"
#include "railway/layout.h"

// Runs the frame loop on layout with its five X windows on the default display; returns the exit status. Without
// a display it ends the process with status 1 and a line that names the display and suggests --headless.
int run_interactive(const CliOptions& options, Layout layout);
