#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "render/byte.h"

// The most velmora-check reads of one input: about 780 times a 300-frame ride (86 KB), and far below what the
// machine can hold.
inline constexpr std::size_t largest_input = std::size_t{64} << 20;

enum class InputRead {
  read,       // bytes hold the whole input
  unusable,   // not a readable regular file or pipe (missing, a folder, a device, a read error)
  too_large,  // more than the limit
};

// Reads a whole input, "-" being standard input, taking at most limit bytes; error says what went wrong.
InputRead read_input(const std::string& path, std::size_t limit, std::vector<Byte>& bytes, std::string& error);
