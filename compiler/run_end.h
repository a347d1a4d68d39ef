#pragma once
#include "compiler/run_summary.h"

// Ends a run: its last line, saying the signal that stopped it if one did, and its exit status. A stopped run
// exits as the signal's status, as the shell shows a process it ended, also when an output was cut short by the
// stop or lost; otherwise 1 when an output was lost (ok false), else status.
int end_run(RunSummary& summary, bool ok, int status = 0);
