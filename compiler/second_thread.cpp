#include "compiler/second_thread.h"

#include <chrono>
#include <utility>

#include "render/interruption.h"

namespace {
// About a ride's frame: a waiter for the other's part of it then seldom sleeps.
constexpr auto spin_for = std::chrono::microseconds(200);
}  // namespace

void Handoff::raise() {
  raised_.store(true, std::memory_order_release);
  raised_.notify_one();
}

// Spins by yielding, so that on a busy machine the other side, or anyone, may have the core meanwhile.
void Handoff::wait_and_lower() {
  const auto until = std::chrono::steady_clock::now() + spin_for;
  while (!raised_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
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
