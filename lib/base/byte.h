#pragma once

// An unsigned 8-bit integer: pixels, VDP table bytes and Z80 register values.
using Byte = unsigned char;
