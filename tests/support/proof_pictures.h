#pragma once
#include <random>
#include <vector>

#include "chip/machine.h"
#include "support/z80_vram.h"

// Pictures and machines that the compressor's proofs compile frames of: 192 x 128 pixels, stride 192.
namespace proof {
using Picture = std::vector<Byte>;

// Every pixel any of the 16 colours.
Picture noise_picture(std::mt19937& rng);
// Sky, ground and a few boxes: big solid areas with edges, as rendered scenes give.
Picture scene_picture(std::mt19937& rng);
// The tables of the picture once healed, as the frame loop makes them.
VdpTableSet healed_tables(Picture p);
// Every byte of the tables random.
VdpTableSet random_tables(std::mt19937& rng);
// VRAM of random bytes but for the player's solid patterns; cleared VRAM with them, as the player leaves it.
Vram random_vram(std::mt19937& rng);
Vram cleared_vram();

// The presets (two of them wait a cycle on every fetch), ports 10h and 11h on a 3 MHz Z80 at 60 Hz, and a 4 MHz
// Z80 that waits two cycles a fetch.
std::vector<Machine> machines();
Machine with_latency(Machine m, int latency);
}  // namespace proof
