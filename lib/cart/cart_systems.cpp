#include "cart/cart_systems.h"

namespace {
std::optional<CartSystem> system_named(std::optional<std::string_view> name) {
  if (name == "msx") return CartSystem::msx;
  if (name == "sg1000") return CartSystem::sg1000;
  return std::nullopt;
}

bool same_timing(Machine a, const Machine& b) {
  a.entry_latency = b.entry_latency;
  return a == b;
}

// The presets named after a system's machine.
template <typename Visit>
void for_each_system_preset(Visit visit) {
  for (const MachinePreset& p : machine_presets) {
    const std::optional<CartSystem> system = system_named(machine_system(p.machine));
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
