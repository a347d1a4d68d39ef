#pragma once
// --machine, as every program takes it.
#include <string>

#include "base/command_line.h"
#include "chip/machine.h"

command_line::Option machine_option(Machine& to, std::string help);
