#include "cart/cart_systems.h"

#include <algorithm>
#include <array>

namespace {
struct SystemMachine {
  CartSystem system;
  const char* name;
  Machine machine;
};

const std::array<SystemMachine, 3>& system_machines() {
  static const std::array<SystemMachine, 3> machines{{
      {CartSystem::msx, "msx1-ntsc", machine_presets[3].machine},
      {CartSystem::msx, "msx1-pal", machine_presets[4].machine},
      {CartSystem::sg1000, "sg1000", {0xBE, 0xBF, 3'579'545, 60, 262, 70, player_entry_latency_on(0), 0, 228}},
  }};
  return machines;
}

bool same_timing(Machine a, const Machine& b) {
  a.entry_latency = b.entry_latency;
  return a == b;
}
}  // namespace

std::optional<CartSystem> cart_system_of(const Machine& m) {
  for (const SystemMachine& s : system_machines()) {
    if (same_timing(m, s.machine)) return s.system;
  }
  return std::nullopt;
}

std::string cart_machines_hint(CartSystem system) {
  std::string names;
  for (const SystemMachine& s : system_machines()) {
    if (s.system == system) names += std::string(names.empty() ? "" : " or ") + s.name;
  }
  return names;
}

std::string cart_machine_text(const Machine& m) {
  const auto preset = std::ranges::find_if(machine_presets, [&](const MachinePreset& p) { return p.machine == m; });
  if (preset != std::end(machine_presets)) return preset->name;
  return "data=" + std::to_string(m.data_port) + ",control=" + std::to_string(m.control_port) +
         ",clock=" + std::to_string(m.cpu_hz) + ",rate=" + std::to_string(m.refresh_hz) +
         ",lines=" + std::to_string(m.total_lines) + ",free=" + std::to_string(m.free_lines) +
         ",latency=" + std::to_string(m.entry_latency) + ",m1=" + std::to_string(m.m1_wait) +
         ",line=" + std::to_string(m.line_cycles);
}
