#pragma once
#include <span>

#include "base/byte.h"

// What the build assembled from player/player.asm and player/host.asm, for the default machine and once more
// with probe values in place of the ports and of blank_from: the bytes that differ are those operands.
struct AssembledPair {
  std::span<const Byte> bytes;
  std::span<const Byte> probe;
  int org;
};
struct ProbeValues {
  int data_port;
  int control_port;
  int blank_from;
};
extern const AssembledPair player_assembled;
extern const AssembledPair host_assembled;
extern const std::span<const Byte> host_display_on_bytes;  // the example program that plays no frame blank
extern const ProbeValues player_probes;
extern const int player_host_next_frame;
extern const int player_frame_window;
