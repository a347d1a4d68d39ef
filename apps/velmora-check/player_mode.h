#pragma once
#include "check_options.h"
#include "emulator/input_file.h"
#include "emulator/stream_reader.h"

// --player: the stream played through the target's player, judged, and its pictures written. The exit status.
int play_stream(const Options& options, InputFile& input, StreamReader& reader);
