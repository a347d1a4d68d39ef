#pragma once
#include <optional>
#include <span>
#include <vector>

#include "base/byte.h"
#include "base/result.h"
#include "chip/machine.h"

// A stream compiled for a machine other than the default starts with a record that names it: an empty frame
// (code length 5, 10 cycles, RET), which an old host plays as nothing, whose data is "velmora machine " and the
// machine's description. A stream without it is for the default machine.
std::vector<Byte> machine_tag_frame(const Machine& m);

// The machine a tag frame names; nothing when the frame is no tag, a failure when it is one that does not parse.
std::optional<Result<Machine>> machine_in_tag(std::span<const Byte> frame);
