#pragma once
// The words of one line of a layout file, taken one by one and checked as they are taken. A word that is
// missing or wrong ends the reading with a LayoutFault.

#include <string>
#include <string_view>
#include <vector>

#include "railway/grid.h"
#include "railway/layout_file.h"
#include "railway/outline.h"

// Thrown by Line and by the layout reader, caught where the reading starts.
struct LayoutFault {
  LayoutError error;
};

// A word as a message shows it: bytes other than printable ASCII escaped, long words cut short; quoted puts it
// in double quotes.
std::string shown(std::string_view word);
std::string quoted(std::string_view word);

struct Word {
  std::string_view text;
  int column;  // from 1
};

class Line {
 public:
  // The line's text without its newline; its comment is cut off.
  Line(std::string_view text, int number);

  bool empty() const { return words.empty(); }
  [[noreturn]] void fail(int column, std::string what) const;

  // The next word, of any kind; name says what it should be.
  const Word& next(std::string_view name);
  int whole(std::string_view name, int lo, int hi);
  double decimal(std::string_view name, int lo, int hi);  // plain decimals: digits, at most one point
  HexDir direction(std::string_view name);                // A to F
  const Outline& outline(std::string_view name);          // a built-in outline by its name
  // The column of the word taken last.
  int column() const { return words[taken - 1].column; }
  // No word is left.
  void end() const;

  const int number;

 private:
  std::vector<Word> words;
  std::size_t taken = 0;
  int end_column = 1;
};
