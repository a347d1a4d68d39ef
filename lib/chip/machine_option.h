#pragma once
// --machine, as every program takes it.
#include <optional>
#include <string>

#include "base/command_line.h"
#include "chip/machine.h"

command_line::Option machine_option(Machine& to, std::string help);
// The same, saying whether it was given.
command_line::Option machine_option(std::optional<Machine>& to, std::string help);
