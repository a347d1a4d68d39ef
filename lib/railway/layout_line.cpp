/*
 * Splits one line of text into words with their columns, then hands them out in order, turning
 * each into the number, direction or outline the caller asks for. Taking a word moves a shared
 * position on, so calls must follow the order of the line and finish with end, which refuses
 * leftovers. Every refusal goes through fail, which throws with the line number and a column.
 */
#include "railway/layout_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "railway/layout_words.h"

std::string shown(std::string_view word) {
  constexpr std::size_t max_shown = 24;
  std::string s;
  for (std::size_t i = 0; i < word.size() && i < max_shown; ++i) {
    // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex digits. An
    // escape such as \x09 is four characters, and the array has room for those and the terminator.
    const auto c = static_cast<unsigned char>(word[i]);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  if (word.size() > max_shown) s += "...";
  return s;
}

std::string quoted(std::string_view word) { return "\"" + shown(word) + "\""; }

namespace {

// An empty string is not a number, which is what refuses a lone "-", and "5." and ".5" among the
// decimals.
bool digits(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

std::string range(int lo, int hi) { return " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")"; }

}  // namespace

// The words are views into text, so that text must outlive the Line. Columns count bytes, a tab as
// one: in "  curve 3" the words are at columns 3 and 9.
Line::Line(std::string_view text, int number_) : number(number_) {
  text = text.substr(0, text.find('#'));
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  for (std::size_t i = 0; i < text.size();) {
    if (blank(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && !blank(text[j])) ++j;
    words.push_back({text.substr(i, j - i), static_cast<int>(i) + 1});
    i = j;
  }
  // A missing word is reported just past the text that counts, which is at the "#" when there is a
  // comment.
  end_column = static_cast<int>(text.size()) + 1;
}

void Line::fail(int column, std::string what) const { throw LayoutFault{{number, column, std::move(what)}}; }

const Word& Line::next(std::string_view name) {
  if (taken == words.size()) fail(end_column, "missing " + std::string(name));
  return words[taken++];
}

int Line::whole(std::string_view name, int lo, int hi) {
  const Word& w = next(name);
  if (!digits(w.text.substr(w.text.starts_with('-') ? 1 : 0)))
    fail(w.column, "bad number " + quoted(w.text) + " for " + std::string(name) + ": a whole number" + range(lo, hi));
  // The word is all digits by now, so from_chars reads it to its end and can only fail on a value
  // too large for long long. That is reported as out of range too.
  long long value = 0;
  const auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), value);
  if (ec != std::errc() || value < lo || value > hi)
    fail(w.column, std::string(name) + " " + shown(w.text) + " is out of range" + range(lo, hi));
  return static_cast<int>(value);
}

double Line::decimal(std::string_view name, int lo, int hi) {
  const Word& w = next(name);
  const std::string_view s = w.text.substr(w.text.starts_with('-') ? 1 : 0);
  const std::size_t point = s.find('.');
  // Checked before from_chars, which would also take exponents, "inf" and "nan".
  if (!digits(s.substr(0, point)) || (point != std::string_view::npos && !digits(s.substr(point + 1))))
    fail(w.column, "bad number " + quoted(w.text) + " for " + std::string(name) + ": a decimal number" + range(lo, hi));
  double value = 0;
  const auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), value);
  if (ec != std::errc() || value < lo || value > hi)
    fail(w.column, std::string(name) + " " + shown(w.text) + " is out of range" + range(lo, hi));
  return value;
}

HexDir Line::direction(std::string_view name) {
  const Word& w = next(name);
  const std::size_t d = direction_letters.find(w.text);
  // The length matters because find also matches longer pieces: "BC" is found at 1. The index
  // becomes the direction, so direction_letters must keep the order of HexDir.
  if (w.text.size() != 1 || d == std::string_view::npos)
    fail(w.column, "bad direction " + quoted(w.text) + " for " + std::string(name) + ": one of A B C D E F");
  return static_cast<HexDir>(d);
}

// Returns the built-in outline itself and not a copy, as layout_text finds an outline's name by
// its address.
const Outline& Line::outline(std::string_view name) {
  const Word& w = next(name);
  for (const NamedOutline& o : named_outlines()) {
    if (o.name == w.text) return o.outline;
  }
  std::string known;
  for (const NamedOutline& o : named_outlines()) known += (known.empty() ? "" : " ") + std::string(o.name);
  fail(w.column, "unknown outline " + quoted(w.text) + " for " + std::string(name) + ": one of " + known);
}

void Line::end() const {
  if (taken < words.size())
    fail(words[taken].column, "unexpected " + quoted(words[taken].text) + " after the line's last value");
}
