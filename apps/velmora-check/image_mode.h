#pragma once
#include <optional>
#include <vector>

#include "base/result.h"
#include "check_options.h"
#include "emulator/input_file.h"

// A regular file whose bytes hold a cartridge image's descriptor, read whole; nothing for any other input (a
// stream, a pipe), which stays where it was. Fails when it can't be read or is larger than any image.
Result<std::optional<std::vector<Byte>>> read_image(const Options& options, const InputFile& input);

// --player with a cartridge image: the image run on the machine it names, from its own start-up, judged and
// reported as a stream is. The exit status.
int play_image_file(const Options& options, const std::vector<Byte>& image);
