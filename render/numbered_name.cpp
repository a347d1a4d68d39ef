#include "render/numbered_name.h"

#include <algorithm>
#include <string_view>

#include "render/atomic_file.h"

namespace {
constexpr std::size_t longest_number = 10;  // an int's digits

bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether digits are a number as %0<width>d writes it: width digits at the least, no leading zero beyond them.
bool written_number(std::string_view digits, std::size_t width) {
  const std::size_t least = std::max<std::size_t>(width, 1);
  return digits.size() == least || (digits.size() > least && digits.front() != '0');
}

// Whether name is pattern with numbered (whether the number was met already) as it stands.
bool matches(std::string_view pattern, std::string_view name, bool numbered) {
  if (pattern.empty()) return name.empty() && numbered;
  if (pattern.front() != '%') {
    return name.starts_with(pattern.front()) && matches(pattern.substr(1), name.substr(1), numbered);
  }
  if (pattern.starts_with("%%")) return name.starts_with('%') && matches(pattern.substr(2), name.substr(1), numbered);
  std::size_t at = 1, width = 0;
  while (at < pattern.size() && digit(pattern[at]) && width < 1000) width = width * 10 + (pattern[at++] - '0');
  if (numbered || at >= pattern.size() || pattern[at] != 'd') return false;
  const std::string_view rest = pattern.substr(at + 1);
  for (std::size_t n = 1; n <= std::min(name.size(), longest_number) && digit(name[n - 1]); ++n) {
    if (written_number(name.substr(0, n), width) && matches(rest, name.substr(n), true)) return true;
  }
  return false;
}
}  // namespace

bool numbered_by(const std::string& pattern, const std::string& path) {
  return matches(canonical_name(pattern).string(), canonical_name(path).string(), false);
}
