#pragma once
#include <optional>
#include <string>

#include "base/result.h"
#include "check_options.h"
#include "emulator/vdp_ports.h"
#include "render/bitmap.h"

// Writes "velmora-check: " and message as one line on standard error; returns status, the exit status it means.
int fail(const std::string& message, int status = 1);
int fail(const Failure& failure);

// Why the outputs can't be written as named: one names standard output, which carries the report, or would
// replace the input or another output, as "--png names the frame file" or "--gif and --sheet name the same file".
std::optional<std::string> output_fault(const Options& o);

// Writes what --vram-out and --png ask for.
Result<void> write_outputs(const Options& options, const Vram& vram, const Bitmap& picture);
