#pragma once
#include <span>
#include <string>

#include "base/byte.h"
#include "check_options.h"
#include "emulator/frame_check.h"
#include "emulator/vdp_ports.h"

// The frame's summary line after label, then its problems after where; whether it passed.
bool report_frame(const Options& options, const FrameCheck& check, const std::string& label,
                  const std::string& where);

// One frame file run on vram, reported, and the outputs written from what it left; the exit status.
int check_frame_file(const Options& options, std::span<const Byte> file, Vram& vram);
