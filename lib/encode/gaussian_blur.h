#pragma once
#include <vector>

// A Gaussian blur of a plane of values, one a pixel, top line first: what an eye that can't resolve single pixels
// sees of a picture, so that a dither counts as the mix it shows.

// The blur's weights from -radius to +radius, radius = ceil(3 sigma), summing to 1.
std::vector<double> gaussian_weights(double sigma);

// Blurs the width x height plane in place, along the lines then down the columns. Past the borders the edge
// pixels repeat: the picture's edge neither darkens nor lightens.
void gaussian_blur(std::vector<double>& plane, int width, int height, double sigma);
