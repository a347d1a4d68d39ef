#include "chip/machine_option.h"

command_line::Option machine_option(Machine& to, std::string help) {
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
