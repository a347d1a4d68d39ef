#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "base/result.h"
#include "check_options.h"
#include "emulator/input_file.h"
#include "emulator/stream_reader.h"
#include "emulator/vdp_ports.h"

// The VRAM the frames start from: --vram-in's, or cleared; then the player's solid patterns.
Result<void> starting_vram(const Options& options, Vram& vram);

// The failure of a stream that could not be read (exit status 2, as for any unusable input) or does not split
// into frames.
Failure stream_failure(const Options& options, const InputFile& input, const StreamReader& reader,
                       const Failure& failure);

// The options with the machine the stream names, when it names one: a --machine that differs is refused with
// exit status 2. A regular file is read for it and rewound; a pipe's first records are read by reader, the one
// the checks go on to read.
Result<Options> with_stream_machine(const Options& options, InputFile& input, StreamReader& reader);

// A regular file is read through once before anything runs, so that a broken stream is refused whole and its
// frames are known; a pipe is judged as it comes (0 frames known).
Result<std::size_t> read_through(const Options& options, InputFile& input);
