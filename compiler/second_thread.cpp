#include "compiler/second_thread.h"

#include <chrono>
#include <utility>

#include "compiler/interruption.h"

namespace {
// Longer than a ride's frame, so that a waiter for the other's part of it never sleeps.
constexpr auto spin_for = std::chrono::microseconds(500);

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}
}  // namespace

void Handoff::raise() {
  raised_.store(true, std::memory_order_release);
  raised_.notify_one();
}

void Handoff::wait_and_lower() {
  const auto until = std::chrono::steady_clock::now() + spin_for;
  for (int i = 1; !raised_.load(std::memory_order_acquire); ++i) {
    relax();
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) break;
  }
  while (!raised_.exchange(false, std::memory_order_acquire)) raised_.wait(false, std::memory_order_acquire);
}

SecondThread::SecondThread(std::function<void(int)> job) : job_(std::move(job)) {
  const StopSignalsHeld held;  // the new thread starts with them blocked
  thread_ = std::jthread([this] { serve(); });
}

SecondThread::~SecondThread() {
  if (running_) done_.wait_and_lower();
  quit_ = true;
  go_.raise();
}

void SecondThread::start(int argument) {
  argument_ = argument;
  running_ = true;
  go_.raise();
}

void SecondThread::wait() {
  done_.wait_and_lower();
  running_ = false;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SecondThread::serve() {
  for (;;) {
    go_.wait_and_lower();
    if (quit_) return;
    try {
      job_(argument_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    done_.raise();
  }
}
