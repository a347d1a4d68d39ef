#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "base/byte.h"
#include "check_options.h"
#include "emulator/input_file.h"
#include "emulator/stream_reader.h"
#include "emulator/vdp_ports.h"

// 0 with the input's bytes, or the exit status of a failure: 2 for a file that can't be read as one, 1 for one
// too large.
int read_bytes(const std::string& path, std::size_t limit, std::vector<Byte>& bytes);

// The VRAM the frames start from: --vram-in's, or cleared; then the player's solid patterns. 0, or the exit status
// of a failure.
int starting_vram(const Options& options, Vram& vram);

// The failure of a stream that could not be read (exit status 2, as for any unusable input) or does not split
// into frames.
int stream_failure(const Options& options, const InputFile& input, const StreamReader& reader,
                   const std::string& error);

// A regular file is read through once before anything runs, so that a broken stream is refused whole and its
// frames are known; a pipe is judged as it comes. 0, or the exit status of a failure.
int read_through(const Options& options, InputFile& input, std::size_t& frames);
