#pragma once
#include <optional>
#include <string>

#include "cart/cart_image.h"

// The system whose machine m is, as far as the frames' timing goes: its ports, clock, rate, lines and waits (the
// entry latency only moves the blank limit, which the packer sets for the stream's machine).
std::optional<CartSystem> cart_system_of(const Machine& m);
// The --machine values that compile a stream for the system: "msx1-ntsc or msx1-pal".
std::string cart_machines_hint(CartSystem system);
