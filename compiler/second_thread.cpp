#include "compiler/second_thread.h"

#include <utility>

#include "compiler/interruption.h"

SecondThread::SecondThread(std::function<void(int)> job) : job_(std::move(job)) {
  const StopSignalsHeld held;  // the new thread starts with them blocked
  thread_ = std::jthread([this] { serve(); });
}

SecondThread::~SecondThread() {
  if (running_) done_.acquire();
  quit_ = true;
  go_.release();
}

void SecondThread::start(int argument) {
  argument_ = argument;
  running_ = true;
  go_.release();
}

void SecondThread::wait() {
  done_.acquire();
  running_ = false;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SecondThread::serve() {
  for (;;) {
    go_.acquire();
    if (quit_) return;
    try {
      job_(argument_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    done_.release();
  }
}
