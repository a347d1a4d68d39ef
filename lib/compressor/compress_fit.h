#pragma once
#include <optional>

#include "compressor/compress_frame.h"

// The compressor's --fit mode: every frame keeps within its display frame and no character row shows torn.
//
// A frame fits when its code, RET included, takes at most Machine::fit_cycles() and every byte of the picture
// (name, pattern or colour) goes out before the VDP starts to draw that byte's character row. Writes while the
// VDP draws keep their spacing in every mode, so a frame that fits plays with play_frame, the display on, and
// each row shows either its old picture or its new one, whole.
//
// Compiles one frame into vc (made afresh) for the machine against the copies. When the whole change fits, the
// frame is the default mode's, byte for byte. Otherwise whole character rows go in the order the beam draws
// them, top row first (rows the frame leaves as they are skipped), for as long as each still fits; the rows from
// the first that does not stay different in the copies, so later frames write them: a cut arrives as a wipe from
// the top down over a few display frames. Late colour writes are marked into picture as compress_frame marks
// them; null marks nothing.
void compress_frame_fit(std::optional<VdpCompressor>& vc, const Machine& machine, const VdpTables& tables,
                        const VdpCopies& copies, Byte* picture);

// Whether the finished frame in vc keeps the --fit rules: its cycles and its rows' deadlines.
bool fits(const VdpCompressor& vc);
