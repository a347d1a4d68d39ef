#include "base/whole_number.h"

#include <algorithm>
#include <charconv>

std::optional<long> whole_number(std::string_view s, long low, long high) {
  if (s.empty() || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  long n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < low || n > high) return std::nullopt;
  return n;
}
