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

// The example program (player/host.asm): sets the VDP up, then plays the frame record at player_frame_window on
// every frame interrupt, the first with the display off. Its stack grows down from the window.
extern const Z80Image player_host_binary;
extern const int player_frame_window;
