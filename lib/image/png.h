#pragma once
#include <string>

#include "render/bitmap.h"

// Saves a bitmap as a PNG file in its own palette (RGB at 24 bpp), top line first, written atomically.
// Returns false and says why in error when the file can't be written.
bool write_png(const Bitmap& bitmap, const std::string& path, std::string& error);
