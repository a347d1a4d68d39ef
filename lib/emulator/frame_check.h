#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chip/machine.h"
#include "emulator/frame_file.h"
#include "emulator/frame_runner.h"
#include "emulator/vdp_ports.h"

// How a frame's data writes meet the VDP's timing.
struct WriteTiming {
  // Smallest gap between the port moment of a data write and that of the next data write or control byte, the
  // second at or after t_fast; none when there is no such pair.
  std::optional<long> min_gap;
  // Data writes and control bytes at or after t_fast closer than the spacing to the data write before them: the
  // VDP loses the write, or takes it at the new address.
  int crowded_writes = 0;
  int crowded_address_writes = 0;  // of them, control bytes
  int late_colour_writes = 0;   // colour bytes of the picture written at or after their deadlines
  int risky_colour_writes = 0;  // colour bytes written after the safe time, before their deadlines
  // Character rows of the picture that show torn for a display frame: some byte (name, pattern or colour) written
  // while the VDP draws the row, or some before it and some after it.
  int torn_rows = 0;
  // Late colour bytes of rows written whole after the VDP drew them: the row shows its new picture, whole, from
  // the next display frame.
  int late_after_drawn = 0;

  bool crowded() const { return crowded_writes > 0; }
  // The late colour bytes that show: by --fit's rules (fit) those of rows written whole after the VDP drew them
  // do not.
  int late_shown(bool fit) const { return late_colour_writes - (fit ? late_after_drawn : 0); }
};

// The verdict on one frame run against VRAM.
struct FrameCheck {
  FrameLayout layout{};
  FrameRun run;
  int name_writes = 0;
  int generator_writes = 0;
  int colour_writes = 0;
  int other_writes = 0;
  WriteTiming timing;
  // Its header says the code takes longer than a display frame leaves after the entry latency (65535 cycles at
  // most): it is meant to be played with the display off, when late colours cannot show.
  bool blank = false;
  std::vector<std::string> problems;  // why the frame did not run cleanly; empty when it did

  bool clean() const { return problems.empty(); }
};

// Judges the frame's data writes and control bytes (address_writes, their moments) by their port moments counted
// from the frame interrupt on the target; interrupt is the moment of the interrupt on the writes' clock (minus the
// entry latency when the code runs alone).
WriteTiming time_writes(std::span<const DataWrite> writes, long interrupt, const Machine& target,
                        std::span<const long> address_writes = {});

// What crowded writes cost, in one line: how many, the spacing they broke and the smallest gap.
std::string crowded_writes_problem(const WriteTiming& timing, const Machine& target);

// Runs the frame on vram, entered the target's entry latency after the frame interrupt, and judges it into check.
// Fails, with a reason, when the bytes are not a frame that can be run.
Result<void> check_frame(std::span<const Byte> frame, Vram& vram, const Machine& target, FrameCheck& check);

// One line: the header's figures, the emulated ones, the writes per table, the smallest gap, the crowded and
// late writes, then " BLANK" for a frame meant to be played blank, else " WARNING" when colours were written
// after the safe time and " ERROR" when some were late: the flags velmora's trace prints for the same frame.
std::string check_summary(const FrameCheck& check, bool fit = false);
