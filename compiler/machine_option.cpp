/*
 * Builds an option whose handler sets the caller's Machine only when the word parses, else returns
 * the error; that Machine must outlive the option.
 */
#include "compiler/machine_option.h"

command_line::Option machine_option(Machine& to, std::string help) {
  return command_line::custom(
      "--machine", "DESC",
      [&to](std::string_view v) -> std::optional<std::string> {
        std::string error;
        const std::optional<Machine> machine = parse_machine(v, error);
        if (!machine) return error;
        to = *machine;
        return std::nullopt;
      },
      std::move(help));
}
