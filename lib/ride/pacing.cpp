/*
 * Reads a monotonic clock in whole milliseconds and sleeps for spans of 0 to 999 ms.
 */
#include "ride/pacing.h"

#include <ctime>

std::int64_t get_millis() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void delay_millis(std::int64_t ms) {
  timespec ts{0, static_cast<long>(ms * 1000000)};
  nanosleep(&ts, nullptr);
}
