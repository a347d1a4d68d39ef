#pragma once
#include <vector>

#include "compiler/encode/chip_picture.h"

// A run keeps last frame's colours and pattern unless its source changed visibly since they were made: by a
// root-mean-square Oklab distance of threshold or more from reference, the source as it was then. Still areas
// then do not flicker with the source's noise (a dither flipping, an error diffused another way), and unchanged
// runs cost no bytes; a slow change builds up until it shows. reference takes the source of the runs that
// change. Returns how many runs kept.
int keep_still_runs(const std::vector<Lab>& ok, std::vector<Lab>& reference, const ChipPicture& previous,
                    ChipPicture& next, float threshold);

// Runs that changed between two chip pictures while their source barely did (root-mean-square Oklab change below
// 0.01): flicker the eye sees in still parts of the picture.
int flickering_runs(const std::vector<Lab>& ok_before, const std::vector<Lab>& ok, const ChipPicture& before,
                    const ChipPicture& now);
