#pragma once
#include "compiler/pieces/layout.h"

// Runs the frame loop on layout with its five X windows on the default display; returns the exit status. Without a
// display it ends the process with "can't open display" and status 1.
int run_interactive(Layout layout);
