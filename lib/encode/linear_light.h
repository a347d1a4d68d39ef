#pragma once
#include "base/byte.h"
#include "encode/chip_colours.h"

// Light as the screen emits it: an sRGB channel's linear value (0 to 1), where mixing pixels averages the light.
double linear_light(Byte channel);
// Linear sRGB light to CIELAB under D65.
Lab cielab_of_linear(double r, double g, double b);
