#pragma once
// One program's command line: each option and argument declared once, with where its value goes; read by the
// same rules in every program, and --help written from the same declarations, so that the two cannot disagree.
//
// The rules: an option is given at most once; its value is the next argument, whatever it looks like; an
// argument starting with - (other than - alone) is an option; --help and --version answer at once. A bad command
// line gives one line, "PROGRAM: ...", naming what was typed as it was typed (-o or --output) and what was not
// typed by its long name.
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace command_line {

// Takes the value typed after an option into its place; why it is bad, or nothing.
using Reader = std::function<std::optional<std::string>(std::string_view value)>;

struct Option {
  std::string name;                            // "--output"
  char letter = 0;                             // 'o' for -o; 0 for none
  std::string value_name;                      // "FILE" as --help shows it; empty for a flag, which takes none
  Reader read;  // what follows the option as typed in the message when its value is bad; a flag's gets ""
  std::string help;
  std::string range;                           // a whole number's, as --help shows it: "1 to 8"
  // Options it goes with or not, and why, which the message says after the rule.
  struct Relation {
    std::vector<std::string> names;
    std::string why;
  };
  std::vector<Relation> needs;     // for each, one of its names must be given too
  std::vector<Relation> excludes;  // each of one name, which may not be given too
  bool required = false;

  Option&& also(char short_name) && {
    letter = short_name;
    return std::move(*this);
  }
  Option&& with(std::vector<std::string> any_of, std::string why = "") && {
    needs.push_back({std::move(any_of), std::move(why)});
    return std::move(*this);
  }
  Option&& without(std::string other, std::string why = "") && {
    excludes.push_back({{std::move(other)}, std::move(why)});
    return std::move(*this);
  }
  Option&& always() && {
    required = true;
    return std::move(*this);
  }
};

// Given: to becomes true.
Option flag(std::string name, bool& to, std::string help);
// Digits only, any number of leading zeros, from low to high.
Option whole_number_option(std::string name, std::string value_name, long low, long high,
                           std::function<void(long)> to, std::string help);
template <std::integral T>
Option whole(std::string name, std::string value_name, long low, long high, T& to, std::string help) {
  expects(std::in_range<T>(low) && std::in_range<T>(high));
  return whole_number_option(std::move(name), std::move(value_name), low, high,
                             [&to](long n) { to = static_cast<T>(n); }, std::move(help));
}
template <std::integral T>
Option whole(std::string name, std::string value_name, long low, long high, std::optional<T>& to,
             std::string help) {
  expects(std::in_range<T>(low) && std::in_range<T>(high));
  return whole_number_option(std::move(name), std::move(value_name), low, high,
                             [&to](long n) { to = static_cast<T>(n); }, std::move(help));
}
// Anything, the empty text too.
Option text(std::string name, std::string value_name, std::string& to, std::string help);
// Any name but the empty one.
Option file(std::string name, std::string value_name, std::string& to, std::string help);
Option folder(std::string name, std::string value_name, std::string& to, std::string help);
// read says why a value is bad: "--machine: REASON".
Option custom(std::string name, std::string value_name, Reader read, std::string help);

// An argument that is not an option, taken in the order declared; each must be given.
struct Argument {
  std::string name;  // "FILE" as --help shows it
  std::string what;  // "frame file" as a message names it
  std::string& to;
  std::string help;
};

enum class Ask { run, help, version };

struct Declarations {
  std::string program;              // "velmora-check"
  std::vector<std::string> usages;  // each a way to call it, after the program's name
  std::vector<Argument> arguments;
  std::vector<Option> options;
};

class CommandLine {
 public:
  explicit CommandLine(Declarations declarations);

  // Reads argv into the declared places: what is asked for, or the one-line message, which names the program,
  // with exit status 2.
  Result<Ask> parse(int argc, const char* const* argv) const;

  // "Usage:" and the ways to call it, then every argument and option with its help; the manual page's
  // synopsis and options are made from it.
  std::string help() const;

 private:
  // An option as typed and where in argv; empty while not given.
  struct Typed {
    std::string_view as;
    int at = 0;
  };
  const Option* find(std::string_view typed) const;
  std::optional<std::string> relation_fault(const std::vector<Typed>& typed) const;

  Declarations d;
};

// "text" in double quotes; for the messages of custom readers.
std::string quoted(std::string_view text);

}  // namespace command_line
