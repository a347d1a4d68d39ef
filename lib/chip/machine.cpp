#include "chip/machine.h"

#include <algorithm>
#include <array>
#include <climits>

#include "base/whole_number.h"

namespace {
// Lines times cycles per frame stay within int: at most 1000 x 160,000, or 1000 lines of 1000 cycles.
constexpr int most_lines = 1000;
constexpr int lowest_rate = 25;
constexpr int highest_rate = 100;
constexpr int drawn_lines = Machine::drawn_lines;
// A line of the chip is 342 pixel clocks: 228 cycles at 3.58 MHz, 171 at 1.79 MHz, 255 at 4 MHz.
constexpr int shortest_line = 100;
constexpr int longest_line = 1000;
}  // namespace

std::optional<std::string> machine_fault(const Machine& m) {
  const auto n = [](long v) { return std::to_string(v); };
  if (m.data_port < 0 || m.data_port > 255 || m.control_port < 0 || m.control_port > 255) {
    return "ports are 0 to 255";
  }
  if (m.data_port == m.control_port) return "the data and control ports must differ";
  if (m.cpu_hz < Machine::slowest_cpu_hz || m.cpu_hz > Machine::fastest_cpu_hz) {
    return "clock " + n(m.cpu_hz) + " Hz is outside " + n(Machine::slowest_cpu_hz) + " to " +
           n(Machine::fastest_cpu_hz);
  }
  if (m.refresh_hz < lowest_rate || m.refresh_hz > highest_rate) {
    return "rate " + n(m.refresh_hz) + " Hz is outside " + n(lowest_rate) + " to " + n(highest_rate);
  }
  if (m.m1_wait < 0 || m.m1_wait > Machine::most_m1_wait) {
    return "m1 wait " + n(m.m1_wait) + " must be 0 to " + n(Machine::most_m1_wait) + " cycles";
  }
  if (m.line_cycles != 0 && (m.line_cycles < shortest_line || m.line_cycles > longest_line)) {
    return "line " + n(m.line_cycles) + " must be 0 (not given) or " + n(shortest_line) + " to " +
           n(longest_line) + " cycles";
  }
  if (m.total_lines <= drawn_lines || m.total_lines > most_lines) {
    return "lines " + n(m.total_lines) + " must be more than the " + n(drawn_lines) + " drawn and at most " +
           n(most_lines);
  }
  if (m.free_lines < 1 || m.free_lines > m.total_lines - drawn_lines) {
    return "free lines " + n(m.free_lines) + " must be 1 to " + n(m.total_lines - drawn_lines) + ", the lines of " +
           n(m.total_lines) + " that the VDP does not draw";
  }
  if (m.entry_latency < 0 || m.entry_latency > largest_entry_latency || m.entry_latency >= m.timings().t_fast) {
    return "latency " + n(m.entry_latency) + " must be 0 to " +
           n(std::min(largest_entry_latency, m.timings().t_fast - 1)) + " cycles";
  }
  return std::nullopt;
}

std::optional<std::string> latency_warning(const Machine& m) {
  if (m.entry_latency >= m.player_latency()) return std::nullopt;
  return "frames compiled for code entered " + std::to_string(m.entry_latency) +
         " cycles after the frame interrupt can crowd the chip when the player plays them: it enters them " +
         std::to_string(m.player_soonest_entry()) + " to " + std::to_string(m.player_latency()) +
         " cycles after it on this machine";
}

namespace {
struct Key {
  std::string_view name;
  int Machine::*member;
};
constexpr std::array<Key, 9> keys{{
    {"data", &Machine::data_port},
    {"control", &Machine::control_port},
    {"clock", &Machine::cpu_hz},
    {"rate", &Machine::refresh_hz},
    {"lines", &Machine::total_lines},
    {"free", &Machine::free_lines},
    {"latency", &Machine::entry_latency},
    {"m1", &Machine::m1_wait},
    {"line", &Machine::line_cycles},
}};
constexpr std::size_t latency_key = 6;

std::string key_names() {
  std::string names;
  for (const Key& k : keys) names += std::string(names.empty() ? "" : ", ") + std::string(k.name);
  return names;
}
}  // namespace

namespace {
// Both waiting machines put the VDP on ports 98h and 99h and wait one cycle on every fetch; the chip's line is
// 228 cycles, 262 lines at 60 Hz and 313 at 50 Hz, of which all but the 192 drawn take writes back to back.
constexpr Machine msx1_ntsc{0x98, 0x99, 3'579'545, 60, 262, 70, player_entry_latency_on(1), 1, 228};
constexpr Machine msx1_pal{0x98, 0x99, 3'579'545, 50, 313, 121, player_entry_latency_on(1), 1, 228};
// The VDP on ports BEh and BFh, the chip's 60 Hz frame of 262 lines of 228 cycles. Its Z80 has no wait on opcode
// fetches: the machine has no wait circuit, and MAME 0.251's sg1000, which models it, runs a 33-cycle loop 1,809
// times a frame of 59,736. openMSX 18's Sega_SG-1000 adds the wait of an MSX (5 cycles a NOP), which the machine
// does not have: there the frames run slower than compiled.
constexpr int sg1000_m1_wait = 0;
constexpr Machine sg1000{0xBE, 0xBF, 3'579'545, 60, 262, 70, player_entry_latency_on(sg1000_m1_wait), sg1000_m1_wait,
                         228};
}  // namespace

const MachinePreset machine_presets[8] = {
    {"4mhz-50hz", default_machine},
    {"3.58mhz-60hz", {1, 2, 3'579'545, 60, 262, 70, player_entry_latency}},
    {"3.58mhz-50hz", {1, 2, 3'579'545, 50, 312, 120, player_entry_latency}},
    {"3.58mhz-60hz-m1", msx1_ntsc},
    {"3.58mhz-50hz-m1", msx1_pal},
    {"msx1-ntsc", msx1_ntsc},
    {"msx1-pal", msx1_pal},
    {"sg1000", sg1000},
};

std::string machine_preset_names() {
  std::string names;
  for (const MachinePreset& p : machine_presets) names += std::string(names.empty() ? "" : ", ") + p.name;
  return names;
}

std::string machine_description(const Machine& m) {
  // The machine-named presets come after the ones they share a machine with: the last match is the one to give.
  for (auto p = std::rbegin(machine_presets); p != std::rend(machine_presets); ++p) {
    if (p->machine == m) return p->name;
  }
  std::string items;
  for (const Key& k : keys) {
    items += std::string(items.empty() ? "" : ",") + std::string(k.name) + "=" + std::to_string(m.*(k.member));
  }
  return items;
}

std::optional<std::string_view> machine_system(const Machine& m) {
  if (m == msx1_ntsc || m == msx1_pal) return "msx";
  if (m == sg1000) return "sg1000";
  return std::nullopt;
}

Result<Machine> parse_machine(std::string_view description) {
  Machine m;
  bool first = true;
  std::array<bool, keys.size()> given{};
  while (true) {
    const std::size_t comma = description.find(',');
    const std::string_view item = description.substr(0, comma);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      const auto preset = std::ranges::find_if(machine_presets, [&](const MachinePreset& p) { return item == p.name; });
      if (preset == std::end(machine_presets)) {
        return Failure{"\"" + std::string(item) + "\" is neither a preset (" + machine_preset_names() +
                       ") nor KEY=VALUE"};
      }
      if (!first) return Failure{"the preset " + std::string(item) + " must come first"};
      m = preset->machine;
    } else {
      const std::string_view name = item.substr(0, equals);
      const auto key = std::ranges::find(keys, name, &Key::name);
      if (key == keys.end()) return Failure{"unknown key \"" + std::string(name) + "\" (keys: " + key_names() + ")"};
      const std::optional<long> value = whole_number(item.substr(equals + 1), 0, LONG_MAX);
      if (!value) return Failure{"\"" + std::string(item) + "\" needs a whole number after the ="};
      if (*value > INT_MAX) return Failure{"\"" + std::string(item) + "\" is out of range"};
      bool& seen = given[static_cast<std::size_t>(key - keys.begin())];
      if (seen) return Failure{"the key " + std::string(name) + " is given twice"};
      seen = true;
      m.*(key->member) = static_cast<int>(*value);
    }
    first = false;
    if (comma == std::string_view::npos) break;
    description.remove_prefix(comma + 1);
  }
  // The frames are for the shipped player unless told otherwise: its latency follows the machine's waits.
  if (!given[latency_key]) m.entry_latency = m.player_latency();
  if (const std::optional<std::string> why = machine_fault(m)) return Failure{*why};
  return m;
}
