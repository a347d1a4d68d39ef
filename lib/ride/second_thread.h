#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

// A flag one thread raises and another waits for and lowers. The waiter spins a while before it sleeps: in a ride
// the other side raises it within microseconds, and a sleeping thread takes tens of them to wake, each frame.
class Handoff {
 public:
  void raise();
  void wait_and_lower();

 private:
  std::atomic<bool> raised_{false};
};

// One job run again and again on a thread of its own: the owner starts it with an argument, does work of its own
// meanwhile, and waits for it. Everything the owner wrote before start is seen by the job, and everything the job
// wrote is seen by the owner after wait. The thread is made once, so a start costs a wake-up, not a new thread.
// The stop signals stay with the owner's thread, which reads them.
class SecondThread {
 public:
  explicit SecondThread(std::function<void(int)> job);
  ~SecondThread();
  SecondThread(const SecondThread&) = delete;
  SecondThread& operator=(const SecondThread&) = delete;

  // At most one run at a time: each start is followed by a wait.
  void start(int argument);
  // Until the run started last is over; what it threw is thrown here.
  void wait();

 private:
  void serve();

  std::function<void(int)> job_;
  int argument_ = 0;
  bool quit_ = false;
  bool running_ = false;  // the owner's own view: started and not yet awaited
  std::exception_ptr failure_;
  Handoff go_;
  Handoff done_;
  std::jthread thread_;  // last: it starts once everything it uses exists
};
