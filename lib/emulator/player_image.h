#pragma once
#include <vector>

#include "chip/machine.h"
#include "emulator/player_binaries.h"

// A Z80 program as the build assembled it for a machine: its bytes and the address they were assembled for.
struct Z80Image {
  std::vector<Byte> bytes;
  int org;
};

// The player (player/player.asm) for the machine's ports. Its jump table sits at org: vdp_init, play_frame,
// frame_irq, play_blank.
Z80Image player_for(const Machine& target);

// The example program (player/host.asm): sets the VDP up, then, each time it comes to player_host_next_frame,
// plays the frame record at player_frame_window: with the display off when its header states the machine's
// blank_from cycles or more, else on the next frame interrupt; with display_on every frame on the interrupt.
// Its stack grows down from the window.
Z80Image host_for(const Machine& target, bool display_on);
