/*
 * Names the signal before finish prints the last line, then picks the exit status.
 */
#include "compiler/run_end.h"

#include "render/interruption.h"

int end_run(RunSummary& summary, bool ok, int status) {
  const int signal = stop_signal();
  if (signal) summary.stopped_by(stop_signal_name(signal));
  summary.finish();
  if (signal) return interrupted_status(signal);
  return ok ? status : 1;
}
