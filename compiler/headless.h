#pragma once
#include "compiler/cli_options.h"

// Runs the frame loop with scripted viewers and no display; returns the exit status.
int run_headless(const CliOptions& options);
