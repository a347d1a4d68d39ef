#pragma once
#include <span>

#include "render/bitmap.h"

// A Z80 program as the build assembled it: its bytes and the address they were assembled for.
struct Z80Image {
  std::span<const Byte> bytes;
  int org;
};

// The player (player/player.asm). Its jump table sits at org: vdp_init, play_frame, frame_irq, play_blank.
extern const Z80Image player_binary;

// The example program (player/host.asm): sets the VDP up, then, each time it comes to player_host_next_frame,
// plays the frame record at player_frame_window: with the display off when its header says 65535 cycles, else
// on the next frame interrupt. Its stack grows down from the window. The second form plays every frame with the
// display on.
extern const Z80Image player_host_binary;
extern const Z80Image player_host_display_on_binary;
extern const int player_host_next_frame;
extern const int player_frame_window;
