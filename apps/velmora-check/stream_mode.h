#pragma once
#include "check_options.h"
#include "emulator/input_file.h"
#include "emulator/stream_reader.h"
#include "emulator/vdp_ports.h"

// Each frame of a stream in turn, from the VRAM the last one left; stops at the first that fails unless
// --keep-going. The exit status.
int check_stream(const Options& options, InputFile& input, StreamReader& reader, Vram& vram);
