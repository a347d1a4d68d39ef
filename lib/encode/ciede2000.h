#pragma once
#include "encode/chip_colours.h"

// CIEDE2000 colour difference between two CIELAB colours (kL = kC = kH = 1): CIELAB's distance corrected where
// it disagrees most with the eye, in the blues, the greys and the saturated colours.
double ciede2000(const Lab& p, const Lab& q);
