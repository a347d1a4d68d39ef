#pragma once
#include <optional>
#include <string>
#include <string_view>

// A whole number in text, as the command line and a machine's description give it: digits only, any number
// of leading zeros, from low to high; nothing otherwise.
std::optional<long> whole_number(std::string_view s, long low, long high);

// n with its digits in groups of three: 1,048,576.
std::string grouped_digits(long n);
