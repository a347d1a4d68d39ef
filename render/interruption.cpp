#include "render/interruption.h"

#include <pthread.h>

#include <csignal>

namespace {
struct StopSignal {
  int number;
  const char* name;
};
// A terminal's interrupt and quit keys, kill's default, and a terminal closed under the run.
constexpr StopSignal stop_signals[] = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};

// Written by the handler only, so the one thing it may touch.
volatile std::sig_atomic_t caught_signal = 0;

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const StopSignal& s : stop_signals) sigaddset(&set, s.number);
  return set;
}

// The first signal is the one the run reports; the others wait while the handler runs, so none overwrites it.
extern "C" void note_signal(int signal) {
  if (caught_signal == 0) caught_signal = signal;
}

void note(int signal) {
  struct sigaction old {};
  sigaction(signal, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = note_signal;
  action.sa_mask = stop_signal_set();
  // No SA_RESTART: a write blocked on a FIFO or a stalled pipe must return, or the run could never stop.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}
}  // namespace

void stop_on_signals() {
  for (const StopSignal& s : stop_signals) note(s.number);
}

int stop_signal() { return caught_signal; }

const char* stop_signal_name(int signal) {
  for (const StopSignal& s : stop_signals) {
    if (s.number == signal) return s.name;
  }
  return "a signal";
}

StopSignalsHeld::StopSignalsHeld() {
  const sigset_t held = stop_signal_set();
  pthread_sigmask(SIG_BLOCK, &held, &old_);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
