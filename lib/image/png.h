#pragma once
#include <string>

#include "base/result.h"
#include "render/bitmap.h"

// Saves a bitmap as a PNG file in its own palette (RGB at 24 bpp), top line first, written atomically; fails,
// saying why, when the file can't be written.
Result<void> write_png(const Bitmap& bitmap, const std::string& path);
