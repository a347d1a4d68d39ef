/*
 * Turns digit text into a bounded number, and a number into comma-grouped text.
 */
#include "base/whole_number.h"

#include <algorithm>
#include <charconv>

std::optional<long> whole_number(std::string_view s, long low, long high) {
  // from_chars alone would accept a leading minus.
  if (s.empty() || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  long n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < low || n > high) return std::nullopt;
  return n;
}

std::string grouped_digits(long n) {
  // Negated as unsigned, since the lowest long has no positive counterpart.
  const std::string digits = std::to_string(n < 0 ? -static_cast<unsigned long>(n) : static_cast<unsigned long>(n));
  std::string out = n < 0 ? "-" : "";
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // Seven digits get commas at k = 1 and 4.
    if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return out;
}
