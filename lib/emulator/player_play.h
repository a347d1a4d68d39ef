#pragma once
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "emulator/frame_check.h"
#include "emulator/player_machine.h"
#include "emulator/stream_reader.h"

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
  std::vector<PlayedFrame> frames;  // kept by play_stream only
  Vram vram{};
  std::array<Byte, 8> registers{};
};

// vdp_init clears 16 KiB of VRAM in about 635,000 cycles: a program's start has this long to come for a record.
inline constexpr long start_limit = 4'000'000;
inline constexpr int record_length_bytes = 2;

// Where a program plays a record from: the first instruction of its frame's code (entered there when shown says
// the memory shows that frame, or always without it), and the address it comes back to for the next record.
struct RecordPlace {
  int entry;
  int back;
  std::function<bool(const PlayerMachine&)> shown;
};

// Runs the program from where it came for a record until it comes back for the next, following the frame's code
// in and out; played gets the moments, counted from the last frame interrupt before the entry, and the timing of
// the VDP's writes (clear them before).
Result<void> play_record(PlayerMachine& m, const Machine& target, const RecordPlace& place, PlayedFrame& played);

// After the last record: the run's stack (below stack_top) and what the VDP holds; then, with watch, the machine
// runs on to the next frame interrupt, where the screen shows the last frame's picture.
void finish_run(PlayerMachine& m, int stack_top, PlayerRun& run, const PlayerMachine::FrameEndObserver& watch);

// Runs the example program from reset until it first comes for a frame record: its start and vdp_init. Fails,
// with a reason, when it does not get there.
Result<void> start_program(PlayerMachine& m);

// Whether the player can take the frame at index n: the frame's layout, or a reason naming the frame when it is
// not a frame or has no room above the frame window.
Result<FrameLayout> player_takes(std::span<const Byte> frame, std::size_t n);

// Whether every frame of a stream can be played; the frames are read and let go one by one.
Result<void> player_takes_all(StreamReader& reader);

// Sees each frame as it has been played, with its bytes; a failure ends the run.
using FramePlayed = std::function<Result<void>(std::span<const Byte> frame, const PlayedFrame& played)>;

// Runs the example program (host) on the target from reset: vdp_init, then, each time it comes for a record, the
// next one from reader is put at its frame window, as a loader would. Fails, with a reason, at a frame the player
// can't take, a broken or unreadable stream (reader.unreadable()), or when the program does not come back for the
// next record. watch, when given, sees the machine at every frame interrupt from the one the first frame waits
// for to the first after the last frame returned, when the screen shows that frame's picture.
Result<void> play_records(StreamReader& reader, const Machine& target, const Z80Image& host, PlayerRun& run,
                          const FramePlayed& played, const PlayerMachine::FrameEndObserver& watch = {});

// The same for a stream in memory, refused whole before anything runs when any frame can't be played; every
// frame played is kept in run.frames.
Result<void> play_stream(std::span<const Byte> stream, const Machine& target, const Z80Image& host, PlayerRun& run,
                         const PlayerMachine::FrameEndObserver& watch = {});
