#pragma once

// Which source frame each display frame shows. Display frame n (from 0) comes start + n / rate seconds into the
// source and shows the latest source frame whose timestamp has come by then: a slower source repeats frames, a
// faster one drops them.
class FrameTimes {
 public:
  FrameTimes(int rate, double start) : rate_(rate), start_(start) {}

  double display_time(long n) const { return start_ + static_cast<double>(n) / rate_; }
  // Whether a source frame stamped seconds has come by display frame n. Timestamps are rounded to the stream's
  // time base, so a frame due exactly at a display frame may be stamped a hair late.
  bool due(double seconds, long n) const { return seconds <= display_time(n) + tolerance; }

 private:
  static constexpr double tolerance = 1e-6;
  int rate_;
  double start_;
};
