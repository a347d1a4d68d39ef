/*
 * Turns a text description such as "3.58mhz-60hz,latency=100" into the machine that frames are
 * compiled for. Items are read left to right into one Machine, which starts from its defaults: a
 * preset replaces it whole, a KEY=VALUE sets one field. Only the finished result goes through
 * machine_fault, so fields that limit each other, such as lines and free, may come in either
 * order.
 */
#include "compiler/vdp/compressor/machine.h"

#include <algorithm>
#include <array>
#include <climits>

#include "compiler/whole_number.h"

namespace {
// Lines times cycles per frame stay within int: at most 1000 x 160,000.
constexpr int most_lines = 1000;
// The lowest rate gives the longest frame, so lowering it breaks the 160,000 cycles counted on
// above.
constexpr int lowest_rate = 25;
constexpr int highest_rate = 100;
constexpr int drawn_lines = Machine::drawn_lines;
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
  if (m.total_lines <= drawn_lines || m.total_lines > most_lines) {
    return "lines " + n(m.total_lines) + " must be more than the " + n(drawn_lines) + " drawn and at most " +
           n(most_lines);
  }
  if (m.free_lines < 1 || m.free_lines > m.total_lines - drawn_lines) {
    return "free lines " + n(m.free_lines) + " must be 1 to " + n(m.total_lines - drawn_lines) + ", the lines of " +
           n(m.total_lines) + " that the VDP does not draw";
  }
  // Checked last, because the timings follow from the clock, rate and lines judged above. The code
  // must start before t_fast: with a t_fast of 6,000 the message gives 5,999 as the limit, with
  // 15,939 it gives 10,000.
  if (m.entry_latency < 0 || m.entry_latency > largest_entry_latency || m.entry_latency >= m.timings().t_fast) {
    return "latency " + n(m.entry_latency) + " must be 0 to " +
           n(std::min(largest_entry_latency, m.timings().t_fast - 1)) + " cycles";
  }
  return std::nullopt;
}

namespace {
bool set_key(Machine& m, std::string_view key, long value) {
  const std::array<std::pair<std::string_view, int Machine::*>, 7> keys{{
      {"data", &Machine::data_port},
      {"control", &Machine::control_port},
      {"clock", &Machine::cpu_hz},
      {"rate", &Machine::refresh_hz},
      {"lines", &Machine::total_lines},
      {"free", &Machine::free_lines},
      {"latency", &Machine::entry_latency},
  }};
  for (const auto& [name, member] : keys) {
    if (name == key) {
      // The cap fits an int, so the cast cannot wrap: lines=2000000000 becomes 1000000000, which
      // machine_fault still refuses.
      m.*member = static_cast<int>(std::min<long>(value, 1'000'000'000));
      return true;
    }
  }
  return false;
}
}  // namespace

// Fields are given by position. Both 3.58 MHz entries leave 192 lines that are not free: 262 - 70
// and 312 - 120.
const MachinePreset machine_presets[3] = {
    {"4mhz-50hz", default_machine},
    {"3.58mhz-60hz", {1, 2, 3'579'545, 60, 262, 70, player_entry_latency}},
    {"3.58mhz-50hz", {1, 2, 3'579'545, 50, 312, 120, player_entry_latency}},
};

// On failure error says why; on success it is left alone. A repeated key keeps its last value, and
// an empty description or a trailing comma fails, as an empty item is no preset.
std::optional<Machine> parse_machine(std::string_view description, std::string& error) {
  Machine m;
  bool first = true;
  while (true) {
    const std::size_t comma = description.find(',');
    const std::string_view item = description.substr(0, comma);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      const auto preset = std::ranges::find_if(machine_presets, [&](const MachinePreset& p) { return item == p.name; });
      if (preset == std::end(machine_presets)) {
        std::string names;
        for (const MachinePreset& p : machine_presets) names += std::string(names.empty() ? "" : ", ") + p.name;
        error = "\"" + std::string(item) + "\" is neither a preset (" + names + ") nor KEY=VALUE";
        return std::nullopt;
      }
      // A preset overwrites the whole machine, so a later one would discard the keys before it.
      if (!first) {
        error = "the preset " + std::string(item) + " must come first";
        return std::nullopt;
      }
      m = preset->machine;
    } else {
      const std::string_view key = item.substr(0, equals);
      const std::optional<long> value = whole_number(item.substr(equals + 1), 0, LONG_MAX);
      if (!value) {
        error = "\"" + std::string(item) + "\" needs a whole number after the =";
        return std::nullopt;
      }
      if (!set_key(m, key, *value)) {
        error = "unknown key \"" + std::string(key) + "\" (keys: data, control, clock, rate, lines, free, latency)";
        return std::nullopt;
      }
    }
    first = false;
    if (comma == std::string_view::npos) break;
    description.remove_prefix(comma + 1);
  }
  if (const std::optional<std::string> why = machine_fault(m)) {
    error = *why;
    return std::nullopt;
  }
  return m;
}
