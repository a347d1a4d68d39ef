#include "compiler/interruption.h"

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

extern "C" void note_signal(int signal) { caught_signal = signal; }

void note(int signal) {
  struct sigaction old {};
  sigaction(signal, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // Writes in progress go on rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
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
  sigset_t held;
  sigemptyset(&held);
  for (const StopSignal& s : stop_signals) sigaddset(&held, s.number);
  pthread_sigmask(SIG_BLOCK, &held, &old_);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
