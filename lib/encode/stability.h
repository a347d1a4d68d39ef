#pragma once
#include <vector>

#include "encode/chip_picture.h"

// The runs of 8 pixels (24 a line, top line first) that keep last frame's colours and pattern: those whose source
// changed by a root-mean-square Oklab distance below threshold from reference, the source as it was when they were
// made. Still areas then do not flicker with the source's noise (a dither flipping, an error diffused another
// way), cost no bytes and no conversion; a slow change builds up until it shows. reference takes the source of
// the runs that change. Returns how many runs keep.
int find_still_runs(const std::vector<Lab>& ok, std::vector<Lab>& reference, float threshold, std::vector<bool>& still);

// Runs that changed between two chip pictures while their source barely did (root-mean-square Oklab change below
// 0.01): flicker the eye sees in still parts of the picture.
int flickering_runs(const std::vector<Lab>& ok_before, const std::vector<Lab>& ok, const ChipPicture& before,
                    const ChipPicture& now);
