/*
 * Links machines to cartridge systems through the preset table, which both look-ups walk with the
 * same filter.
 */
#include "cart/cart_systems.h"

namespace {
// Takes a by value, so its latency can be overwritten before the comparison.
bool same_timing(Machine a, const Machine& b) {
  a.entry_latency = b.entry_latency;
  return a == b;
}

// The presets named after a system's machine.
template <typename Visit>
void for_each_system_preset(Visit visit) {
  for (const MachinePreset& p : machine_presets) {
    const std::optional<std::string_view> name = machine_system(p.machine);
    const std::optional<CartSystem> system = name ? cart_system_named(*name) : std::nullopt;
    // Presets can share a machine: 3.58mhz-60hz-m1 is described as msx1-ntsc, so only the latter
    // passes.
    if (system && machine_description(p.machine) == p.name) visit(*system, p);
  }
}
}  // namespace

std::optional<CartSystem> cart_system_of(const Machine& m) {
  std::optional<CartSystem> found;
  for_each_system_preset([&](CartSystem system, const MachinePreset& p) {
    if (same_timing(m, p.machine)) found = system;
  });
  return found;
}

std::string cart_machines_hint(CartSystem system) {
  std::string names;
  for_each_system_preset([&](CartSystem s, const MachinePreset& p) {
    if (s == system) names += std::string(names.empty() ? "" : " or ") + p.name;
  });
  return names;
}
