#pragma once
// Layouts as plain text: one placement a line in the order of placement, "#" comments. The file written for
// a layout reads back as the same layout.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "railway/layout.h"

// Where a layout text goes wrong: line and column from 1, and what is wrong in words.
struct LayoutError {
  int line = 1;
  int column = 1;
  std::string what;
};

// The layout of text; nothing when it is not a good layout, with error saying why.
std::optional<Layout> read_layout(std::string_view text, LayoutError& error);

// The layout of a file; when it cannot be read or is not a good layout, the one line
// "velmora: FILE:LINE:COLUMN: what is wrong", with exit status 2.
Result<Layout> load_layout(const std::string& path);

// The text that read_layout turns back into layout.
std::string layout_text(const Layout& layout);
