#include "chip/timings.h"

// Blank takes precedence: such a frame shows neither warning nor error.
std::string frame_timing_flags(bool blank, bool warning, bool error) {
  if (blank) return " BLANK";
  return std::string(warning ? " WARNING" : "") + (error ? " ERROR" : "");
}
