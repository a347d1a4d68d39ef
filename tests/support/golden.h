#pragma once
#include <string>

#include "render/bitmap.h"

// Compares a picture pixel for pixel with a golden PNG kept in the tests folder (path relative to it), as a
// test failure. With VELMORA_UPDATE_GOLDEN set in the environment the picture first replaces the golden one;
// look at it before checking it in.
void expect_matches_golden(const Bitmap& b, const std::string& path);
