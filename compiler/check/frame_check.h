#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/check/frame_file.h"
#include "compiler/check/frame_runner.h"
#include "compiler/check/vdp_ports.h"
#include "compiler/vdp/compressor/timings.h"

// The verdict on one frame run against VRAM.
struct FrameCheck {
  FrameLayout layout{};
  FrameRun run;
  int name_writes = 0;
  int generator_writes = 0;
  int colour_writes = 0;
  int other_writes = 0;
  // Smallest gap, at the moments of the port writes, between two consecutive data writes whose first instruction
  // starts at or after t_fast; none when there is no such pair.
  std::optional<long> min_gap;
  int late_colour_writes = 0;   // colour bytes of the picture written at or after their deadlines
  std::vector<std::string> problems;  // why the frame did not run cleanly; empty when it did

  bool clean() const { return problems.empty(); }
};

// How a frame's data writes meet the VDP's timing, with their moments counted from start: the frame's entry when
// its code runs alone, the frame interrupt when the player runs it.
struct WriteTiming {
  std::optional<long> min_gap;  // as FrameCheck::min_gap
  int late_colour_writes = 0;
};
WriteTiming time_writes(std::span<const DataWrite> writes, long start, const VdpTimings& timings);

// Runs the frame on vram and judges it. False, with a reason, when the bytes are not a frame that can be run.
bool check_frame(std::span<const Byte> frame, Vram& vram, const VdpTimings& timings, FrameCheck& check,
                 std::string& error);

// One line: the header's figures, the emulated ones, the writes per table, the smallest gap and the late writes.
std::string check_summary(const FrameCheck& check);
