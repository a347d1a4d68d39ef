#pragma once
#include <array>

#include "base/byte.h"

// The built-in 8 x 8 font for codes 32 to 127: glyph k at (k - 32) * 64, 8 rows of 8 bytes, row 0 on top,
// 1 for ink. Designs sit in rows and columns 1 to 6 so that neighbouring cells keep a blank gap.
extern const std::array<Byte, 6144> kv_font;
