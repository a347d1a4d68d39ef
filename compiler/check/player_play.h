#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "compiler/check/frame_check.h"
#include "compiler/check/player_machine.h"

// One frame as the player played it, in cycles counted from the last frame interrupt before its code started.
struct PlayedFrame {
  long entered = -1;      // the frame's first instruction; -1 when the code was never entered
  long returned = -1;     // the end of the code's RET; -1 when it never returned
  long done = 0;          // the program back for its next record
  int header_cycles = 0;  // what the frame's header claims for its code
  bool blank = false;     // the display was off as the code ran: nothing was drawn, so timing does not matter
  bool overrun = false;   // the display was on and the next frame interrupt came before the code returned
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

// Runs the example program from reset until it first comes for a frame record: its start and vdp_init. False,
// with a reason, when it does not get there.
bool start_program(PlayerMachine& m, std::string& error);

// Runs the example program (host) on the target from reset: vdp_init, then, each time it comes for a record, the next one is
// put at its frame window, as a loader would. False, with a reason, when the stream is refused or the program
// does not come back for the next record; nothing is run for a refused stream. watch, when given, sees the machine
// at every frame interrupt from the one the first frame waits for to the first after the last frame returned,
// when the screen shows that frame's picture.
bool play_stream(std::span<const Byte> stream, const Machine& target, const Z80Image& host, PlayerRun& run,
                 std::string& error, const PlayerMachine::FrameEndObserver& watch = {});
