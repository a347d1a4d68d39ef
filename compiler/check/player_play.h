#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "compiler/check/frame_check.h"
#include "compiler/check/player_machine.h"

// One frame as the player played it, in cycles counted from the frame interrupt that started it.
struct PlayedFrame {
  long entered = -1;      // the frame's first instruction; -1 when the code was never entered
  long returned = -1;     // the end of the code's RET; -1 when it never returned
  long waiting = 0;       // the program back in HALT, ready for the next interrupt
  int header_cycles = 0;  // what the frame's header claims for its code
  bool blank = false;     // the display was off as the code ran: nothing was drawn, so timing does not matter
  bool overrun = false;   // the display was on and the next frame interrupt came before the program waited for it
  WriteTiming timing;     // the code's VRAM writes against the VDP's timing, from the interrupt; none when blank

  long code_cycles() const { return returned - entered; }
};

// What the VDP holds and shows after the example program has played a stream through the player.
struct PlayerRun {
  long start_cycles = 0;  // from reset to the first wait: the program's start and vdp_init
  int stack_bytes = 0;    // the most stack in use at once, below the stack top at the frame window
  std::vector<PlayedFrame> frames;
  Vram vram{};
  std::array<Byte, 8> registers{};

  int overruns() const;
  int blanks() const;
};

// Runs the example program from reset to its first wait for the frame interrupt: its start and vdp_init.
// False, with a reason, when it does not get there.
bool start_program(PlayerMachine& m, std::string& error);

// Runs the example program from reset: vdp_init, then, while it waits for each frame interrupt, the next record is
// put at its frame window, as a loader would. False, with a reason, when the stream is refused or the program
// stops waiting for interrupts; nothing is run for a refused stream.
bool play_stream(std::span<const Byte> stream, PlayerRun& run, std::string& error);
