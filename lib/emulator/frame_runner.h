#pragma once
#include <span>
#include <string>
#include <vector>

#include "chip/machine.h"
#include "emulator/frame_file.h"
#include "emulator/vdp_ports.h"

// What running one frame's code did.
struct FrameRun {
  bool returned = false;        // came back to the caller
  std::string unfinished;       // why the run was stopped before the code returned; empty when it was not
  bool stack_balanced = false;  // and left the stack as it found it
  long cycles = 0;              // from entry to the end of the final RET
  long data_used = 0;           // bytes the code took from the data part (HL moved on by so many)
  std::vector<DataWrite> writes;
  std::vector<long> address_writes;  // the moments of its control port writes
  int register_writes = 0;
  int stray_port_accesses = 0;
};

// A frame larger than this does not fit below the stack in the Z80's 64 KiB.
inline constexpr int largest_runnable_frame = 0xFE00;

// Enters the code as the player does (C = the data port, D = 2, E = 4, HL at the data, A = A' = 0, a return
// address on the stack) and runs it with vram behind the machine's VDP ports, for no longer than a frame's loops
// allow and for no more writes than VRAM has bytes. layout is the frame's own (read_frame_layout). Fails, with a
// reason, when the frame cannot be loaded.
Result<void> run_frame_code(std::span<const Byte> frame, const FrameLayout& layout, Vram& vram, const Machine& target,
                            FrameRun& run);
