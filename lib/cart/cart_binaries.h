#pragma once
#include <span>

#include "base/byte.h"

// A cartridge's start as the build assembled it (player/cart_*.asm): the image's first bytes, and the addresses in
// the host loop that the packer fills in. Addresses are the Z80's; host_offset is where the host's address 0 lies
// in the image (the MSX start-up copies that part to 0000h; the SG-1000 runs its ROM where it is).
struct AssembledCart {
  std::span<const Byte> bytes;
  int host_offset;
  int next_record;   // where the host takes the record at HL
  int blank_limit;   // the word blank_from - 1 of the stream's machine
  int loop_flag;     // 1: start again after the last record
  int player_org;    // the player's jump table
  int first_record;  // HL at the first record
};
extern const AssembledCart assembled_cart_msx_ascii8;
extern const AssembledCart assembled_cart_msx_ascii16;
extern const AssembledCart assembled_cart_sg1000;
