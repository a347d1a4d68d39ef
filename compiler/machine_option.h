#pragma once
// --machine, as every program takes it.
#include <string>

#include "compiler/command_line.h"
#include "compiler/vdp/compressor/machine.h"

command_line::Option machine_option(Machine& to, std::string help);
