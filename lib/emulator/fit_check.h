#pragma once
#include <string>
#include <vector>

#include "emulator/frame_check.h"

// Why a frame breaks the rules of velmora's --fit mode beyond what every frame must keep: its header reaches the
// machine's blank limit (it would not play with the display on), or a character row shows torn, or a colour byte
// shows late (late bytes of a row written whole after the VDP drew it show nothing wrong). Empty when it keeps
// them.
std::vector<std::string> fit_problems(int header_cycles, const WriteTiming& timing, const Machine& target);
