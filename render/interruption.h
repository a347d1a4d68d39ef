#pragma once
#include <csignal>

// From the call on, SIGINT, SIGTERM, SIGHUP and SIGQUIT only note that the run should stop, so that a long run
// ends after its current frame and still writes what it made: files being written are finished, never left
// half-done, and no temporary file is left behind. It holds to the end of the process, so that a late signal can't
// end it while it writes or flushes. A signal ignored from the start (nohup, a shell's background job) stays
// ignored. A system call blocked when the signal comes (a write to a FIFO nobody reads) returns with EINTR, so
// that nothing can hold a stopped run for ever.
void stop_on_signals();

// The first signal that asked the run to stop, or 0.
int stop_signal();

// "SIGINT" and so on, for the signals above.
const char* stop_signal_name(int signal);

// The exit status of a run stopped by a signal: 128 + its number, as the shell shows a process the signal ended.
inline int interrupted_status(int signal) { return 128 + signal; }

// While it lives, the stop signals wait in this thread's mask: a thread started meanwhile inherits the mask and
// leaves them to the threads that read stop_signal, and a temporary file made meanwhile can't outlive the process.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t old_{};
};
