#pragma once
#include <functional>
#include <string>

#include "check_options.h"
#include "emulator/input_file.h"
#include "emulator/stream_reader.h"
#include "player_check.h"

// How a ride is played: on the target, with print seeing each frame as it has played and watch the screen at each
// frame interrupt; a failure says why, as the program prints it.
using Playing = std::function<Result<void>(
    PlayerCheck& check, const std::function<void(std::size_t, const PlayedFrame&)>& print,
    const PlayerMachine::FrameEndObserver& watch)>;

// The ride played, judged, reported and its pictures written, on target: frames records (0: not known), the display
// frames measured against the exact frames (exact, named exact_name) when there are some. The exit status.
int report_play(const Options& options, const Machine& target, std::size_t frames, StreamReader* exact,
                const std::string& exact_name, const Playing& play);

// --player: the stream played through the target's player, judged, and its pictures written. The exit status.
int play_stream(const Options& options, InputFile& input, StreamReader& reader);
