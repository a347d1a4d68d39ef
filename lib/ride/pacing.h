#pragma once
#include <cstdint>

// Milliseconds on a clock that setting the time of day does not move, for pacing the frames.
std::int64_t get_millis();
// One sleep of ms milliseconds; an interruption or a negative ms ends it early, which is harmless.
void delay_millis(std::int64_t ms);
