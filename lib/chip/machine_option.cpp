/*
 * Both overloads build one option whose handler parses the description and assigns the target only
 * on success, so a refused description leaves it as it was.
 */
#include "chip/machine_option.h"

namespace {
template <class To>
command_line::Option machine_into(To& to, std::string help) {
  // The handler keeps a reference to the target, which must outlive the option.
  return command_line::custom(
      "--machine", "DESC",
      [&to](std::string_view v) -> std::optional<std::string> {
        const Result<Machine> machine = parse_machine(v);
        if (!machine.ok()) return machine.message();
        to = *machine;
        return std::nullopt;
      },
      std::move(help));
}
}  // namespace

command_line::Option machine_option(Machine& to, std::string help) { return machine_into(to, std::move(help)); }

command_line::Option machine_option(std::optional<Machine>& to, std::string help) {
  return machine_into(to, std::move(help));
}
