#pragma once
#include "encode/chip_colours.h"

// Converts one run of 8 pixels (rgb: 24 bytes; ok: their Oklab values) into out's 8 chip colours, by the pair of
// colours and the pattern that show it best to the eye's sense of both colour and lightness: each pixel is charged
// its CIELAB distance plus its squared Oklab distance, weighted, and each change of colour within the run a little
// more, so that a flat area whose source wavers between two colours stays flat.
void blended_run(const Byte* rgb, const Lab* ok, Byte* out);
