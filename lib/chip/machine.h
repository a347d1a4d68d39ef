#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "chip/timings.h"
#include "chip/vdp_chip.h"

// A machine built on the chip family, as the frames see it: the ports the VDP answers on, the Z80's clock and its
// waits, and the VDP's refresh rate and lines. Everything else of the frames' timing is derived from these.
struct Machine {
  int data_port = 1;
  int control_port = 2;
  int cpu_hz = 4'000'000;
  int refresh_hz = 50;
  int total_lines = 312;
  // Lines from the frame interrupt, as the 192 drawn lines end, to the next drawn line: border and blanking,
  // when VRAM takes writes back to back.
  int free_lines = 120;
  int entry_latency = player_entry_latency;  // cycles from the frame interrupt to the frame's code
  // Wait cycles the machine adds to every opcode fetch (M1 cycle): most machines of the family add one, so that
  // NOP takes 5 cycles, OUTI (two fetches) 18. Every cycle count of the code and the player includes them.
  int m1_wait = 0;
  // The VDP's own line, in cycles of this Z80 (342 pixel clocks are 228 cycles at 3.58 MHz); 0 where it is not
  // given (see frame_cycles).
  int line_cycles = 0;

  // Clocks below 1 MHz are no Z80 machine's; at most 4 MHz the write spacing stays within what the code keeps.
  static constexpr int slowest_cpu_hz = 1'000'000;
  static constexpr int fastest_cpu_hz = 4'000'000;
  // Machines wait 0 or 1 cycle on a fetch; the delays are worked out for up to this many.
  static constexpr int most_m1_wait = 2;

  bool operator==(const Machine&) const = default;

  // The first target's timing is the system's own description: a frame of clock / rate cycles, fast writes up to
  // the first drawn line, only data writes spaced. Its ports and latency may differ.
  constexpr bool first_target_timing() const {
    const Machine first{};
    return cpu_hz == first.cpu_hz && refresh_hz == first.refresh_hz && total_lines == first.total_lines &&
           free_lines == first.free_lines && m1_wait == first.m1_wait && line_cycles == first.line_cycles;
  }

  // A frame is its lines of the chip's line where that is given. Where it is not, clock / rate over the lines
  // and the chip's own line at this clock (vdp_chip.h) can disagree: a machine's frame is the shorter, so that
  // the end of the fast time, the colours' deadlines and the next interrupt come no later than on either.
  constexpr int frame_cycles() const {
    if (line_cycles > 0) return total_lines * line_cycles;
    const int from_rate = cpu_hz / refresh_hz;
    if (first_target_timing()) return from_rate;
    const int from_chip = total_lines * chip_line_cycles(cpu_hz);
    return from_chip < from_rate ? from_chip : from_rate;
  }

  // Given: a write the chip takes just before its first drawn line can still be pending when the line's access
  // slots begin (openMSX, timed on measured chips, enters the code a cycle sooner than this count and is itself
  // a cycle or two optimistic). On every machine but the first target, fast writes end this many cycles before
  // that line, and a control byte while the chip draws keeps the spacing after a data write as data writes do.
  static constexpr int drawn_line_margin = 8;
  constexpr int fast_margin() const { return first_target_timing() ? 0 : drawn_line_margin; }
  constexpr bool spaces_address_bytes() const { return !first_target_timing(); }

  // The VDP draws 192 lines; the picture is their lower two thirds, from line 64. The frame interrupt comes as the
  // drawn lines end: drawing starts again fast_margin after t_fast, t_safe is where the picture starts, and a
  // colour byte of the picture's character row k is due 8 k lines after t_safe.
  static constexpr int drawn_lines = screen_height;
  constexpr VdpTimings timings() const {
    VdpTimings t = frame_timings(frame_cycles(), free_lines, free_lines + picture_first_line, total_lines);
    t.t_fast -= fast_margin();
    return t;
  }

  // While the VDP draws it needs 8 microseconds between two VRAM writes: that time in whole cycles, rounded up.
  // The rule every frame keeps, in cycles from the frame interrupt: a data write whose port moment falls at or
  // after t_fast comes at least this long after the previous data write's port moment, or the VDP loses it. A
  // colour byte is late when its port moment falls at or after its deadline: the VDP takes it, but its row shows
  // the old colours for that one display frame.
  constexpr int write_spacing() const {
    constexpr long long ns_per_s = 1'000'000'000;
    return static_cast<int>((write_gap_ns * cpu_hz + ns_per_s - 1) / ns_per_s);
  }

  // The player on this machine enters a frame's code this many cycles after the frame interrupt at the most, and
  // at the least.
  constexpr int player_latency() const { return player_entry_latency_on(m1_wait); }
  constexpr int player_soonest_entry() const { return player_entry_soonest.on(m1_wait); }
  // The soonest the frames' code is entered: the player's soonest, or the entry latency where that is sooner
  // still (code entered at the interrupt itself).
  constexpr int soonest_entry() const {
    return entry_latency < player_soonest_entry() ? entry_latency : player_soonest_entry();
  }

  // A frame whose header states this many cycles or more does not fit in a display frame after the entry latency
  // and the player's turnaround to its next HALT: it is meant to be played with the display off. Shorter frames
  // leave the player waiting before the next interrupt comes, so the next frame is entered in time.
  constexpr int blank_from() const {
    const int room = frame_cycles() - entry_latency - player_turnaround.on(m1_wait);
    return room < largest_header_cycles ? room : largest_header_cycles;
  }
  constexpr bool plays_blank(int header_cycles) const { return header_cycles >= blank_from(); }
  // The budget of a frame compiled with --fit: the most cycles its code may take, RET included, and still play
  // with the display on. Entered as late as the entry latency, it returns the player's turnaround before the next
  // interrupt at the latest: the player's own set-up for the next frame, counted instruction by instruction on
  // the machine, is all that has to fit in that margin.
  constexpr int fit_cycles() const { return blank_from() - 1; }
};

// The target the tool was made for: 4 MHz, 50 Hz, 312 lines, ports 1 and 2.
inline constexpr Machine default_machine{};
static_assert(default_machine.frame_cycles() == 80000);
static_assert(default_machine.timings().t_fast == 30769 && default_machine.timings().t_safe == 47179 &&
              default_machine.timings().t_scan == 256);
static_assert(default_machine.write_spacing() == 32, "8 microseconds at 4 MHz");
static_assert(Machine{.cpu_hz = 3'579'545}.write_spacing() == 29, "28.6 cycles at 3.58 MHz, rounded up");
static_assert(default_machine.blank_from() == largest_header_cycles, "a display frame holds more than a header says");
static_assert(default_machine.first_target_timing() && default_machine.fast_margin() == 0);

// Named combinations: "4mhz-50hz" (the default), "3.58mhz-60hz", "3.58mhz-50hz", the machines most common in the
// family, "3.58mhz-60hz-m1" and "3.58mhz-50hz-m1", and the same by their machines' names, "msx1-ntsc" and
// "msx1-pal", then "sg1000".
struct MachinePreset {
  const char* name;
  Machine machine;
};
extern const MachinePreset machine_presets[8];
// Their names, as a list for people: "4mhz-50hz, 3.58mhz-60hz, ...".
std::string machine_preset_names();

// The machine in words that parse_machine reads back as it: the preset's name when it is exactly a preset (the
// machine-named one where two presets share a machine), else every key as KEY=VALUE.
std::string machine_description(const Machine& m);

// The system a cartridge for the machine is made for: "msx" for the msx1-ntsc and msx1-pal machines, "sg1000"
// for the sg1000 machine, nothing for any other.
std::optional<std::string_view> machine_system(const Machine& m);

// The first reason the frames cannot serve the machine, or nothing.
std::optional<std::string> machine_fault(const Machine& m);

// Why frames compiled for the machine's entry latency are unsafe with the shipped player, which enters them up to
// its own latency after the interrupt: a later entry than compiled for can crowd the chip. Nothing when they are
// safe.
std::optional<std::string> latency_warning(const Machine& m);

// A preset's name, KEY=VALUE items (data, control, clock, rate, lines, free, latency, m1, line; whole numbers,
// clock in Hz), or a preset followed by items that change it, separated by commas; each key once. Without
// latency the player's latency on the machine. A one-line reason for a description that names no such machine
// or one that the frames cannot serve.
Result<Machine> parse_machine(std::string_view description);
