#pragma once
#include <optional>
#include <string_view>

// A number on the command line: digits only, any number of leading zeros, from low to high; nothing otherwise.
std::optional<long> whole_number(std::string_view s, long low, long high);
