/*
 * Reads argv against a set of declared options and builds the help text from the same
 * declarations. Each option carries a reader, which stores the value through a captured reference
 * or callback and returns nothing, or the tail of an error message. CommandLine::parse finds the
 * option, calls its reader at once and records where it was typed; when argv is used up it checks
 * for missing arguments, then the relations between options. Targets are therefore written before
 * the whole line is known to be valid, and captured ones must outlive the options.
 */
#include "base/command_line.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/standard_streams.h"
#include "base/whole_number.h"

namespace command_line {
namespace {
// --help: a tag column, then the words filled up to the width.
constexpr std::size_t help_width = 80;
constexpr std::size_t help_column = 24;

// Appends the words of text to out after the line begun in line, each line at most help_width long and each
// continued at help_column.
void fill_words(std::string& out, std::string line, std::string_view text) {
  // The first word follows the tag column directly: it gets no space and is never wrapped, however
  // long it is.
  bool first_word = true;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // After the last word this is one past the size, which ends the loop.
    at = end + 1;
    if (word.empty()) continue;
    // A line of 74 characters still takes a 5-letter word (74 + 1 + 5 = 80), but a 6-letter one
    // starts a new line.
    if (!first_word && line.size() + 1 + word.size() > help_width) {
      out += line + "\n";
      line = std::string(help_column, ' ');
    } else if (!first_word) {
      line += ' ';
    }
    line += word;
    first_word = false;
  }
  out += line + "\n";
}

// "--a", "--a or --b", "--a, --b or --c".
std::string either(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) s += k + 1 == names.size() ? " or " : ", ";
    s += names[k];
  }
  return s;
}

// What --help adds to an option's text: " (1 to 8; with --a and --b or --c; not with --d; needed)".
std::string relations(const Option& o) {
  std::vector<std::string> parts;
  if (!o.range.empty()) parts.push_back(o.range);
  std::string with;
  for (const Option::Relation& r : o.needs) with += (with.empty() ? "with " : " and ") + either(r.names);
  if (!with.empty()) parts.push_back(with);
  // An excludes relation is read by its first name only, here and in relation_fault, so each
  // excluded option needs a relation of its own.
  for (const Option::Relation& r : o.excludes) parts.push_back("not with " + r.names.front());
  if (o.required) parts.push_back("needed");
  std::string s;
  for (const std::string& part : parts) s += (s.empty() ? " (" : "; ") + part;
  return s.empty() ? s : s + ")";
}

// The option with its reader; a flag has no value name.
Option declared(std::string name, std::string value_name, Reader read, std::string help) {
  Option o;
  o.name = std::move(name);
  o.value_name = std::move(value_name);
  o.read = std::move(read);
  o.help = std::move(help);
  return o;
}

// The message starts with a space because parse puts the option as typed in front of it: --out
// needs a file name, not "".
Option named(std::string name, std::string value_name, std::string& to, std::string what, std::string help) {
  return declared(
      std::move(name), std::move(value_name),
      [&to, what = std::move(what)](std::string_view v) -> std::optional<std::string> {
        if (v.empty()) return " needs " + what + ", not \"\"";
        to = v;
        return std::nullopt;
      },
      std::move(help));
}
// Whether every option a relation names is declared.
[[maybe_unused]] bool relations_declared(const std::vector<Option>& options) {
  for (const Option& o : options) {
    for (const std::vector<Option::Relation>* relations : {&o.needs, &o.excludes}) {
      for (const Option::Relation& r : *relations) {
        for (const std::string& name : r.names) {
          if (std::ranges::find(options, name, &Option::name) == options.end()) return false;
        }
      }
    }
  }
  return true;
}
}  // namespace

// The empty value name is what tells parse to leave the next argument alone; the reader then gets
// an empty view and ignores it.
Option flag(std::string name, bool& to, std::string help) {
  return declared(
      std::move(name), "",
      [&to](std::string_view) -> std::optional<std::string> {
        to = true;
        return std::nullopt;
      },
      std::move(help));
}

Option whole_number_option(std::string name, std::string value_name, long low, long high,
                           std::function<void(long)> to, std::string help) {
  // LONG_MAX stands for no upper limit in the texts: 1 and 8 read as "from 1 to 8", 1 and LONG_MAX
  // as "of at least 1".
  const bool unbounded = high == LONG_MAX;
  const std::string range = unbounded ? "at least " + std::to_string(low)
                                      : std::to_string(low) + " to " + std::to_string(high);
  const std::string needs = " needs a whole number " + (unbounded ? "of " + range : "from " + range) + ", not ";
  Option o = declared(
      std::move(name), std::move(value_name),
      [=, to = std::move(to)](std::string_view v) -> std::optional<std::string> {
        const std::optional<long> n = whole_number(v, low, high);
        if (!n) return needs + quoted(v);
        to(*n);
        return std::nullopt;
      },
      std::move(help));
  o.range = range;
  return o;
}

// Unlike file and folder, this accepts an empty value.
Option text(std::string name, std::string value_name, std::string& to, std::string help) {
  return declared(
      std::move(name), std::move(value_name),
      [&to](std::string_view v) -> std::optional<std::string> {
        to = v;
        return std::nullopt;
      },
      std::move(help));
}

Option file(std::string name, std::string value_name, std::string& to, std::string help) {
  return named(std::move(name), std::move(value_name), to, "a file name", std::move(help));
}

Option folder(std::string name, std::string value_name, std::string& to, std::string help) {
  return named(std::move(name), std::move(value_name), to, "a folder", std::move(help));
}

// The caller's reader returns only the reason; the colon added here makes the message read as the
// option, a colon and that reason.
Option custom(std::string name, std::string value_name, Reader read, std::string help) {
  return declared(
      std::move(name), std::move(value_name),
      [read = std::move(read)](std::string_view v) -> std::optional<std::string> {
        std::optional<std::string> why = read(v);
        if (why) return ": " + *why;
        return std::nullopt;
      },
      std::move(help));
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

CommandLine::CommandLine(Declarations declarations) : d(std::move(declarations)) {
  // relation_fault looks names up without checking that they were found, so an undeclared one
  // would index past the end of typed.
  expects(relations_declared(d.options));
}

const Option* CommandLine::find(std::string_view typed) const {
  for (const Option& o : d.options) {
    // A letter matches only a two-character argument, so a value joined to it, as in -ofile, is
    // not split off.
    if (typed == o.name || (o.letter != 0 && typed.size() == 2 && typed[0] == '-' && typed[1] == o.letter)) return &o;
  }
  return nullptr;
}

// Entries of typed stand at the same index as their options, and an empty as means the option was
// not given. Faults are looked for in declaration order and the first one found is returned.
std::optional<std::string> CommandLine::relation_fault(const std::vector<Typed>& typed) const {
  const auto given = [&](const std::string& name) -> const Typed& {
    const auto o = std::ranges::find(d.options, name, &Option::name);
    return typed[static_cast<std::size_t>(o - d.options.begin())];
  };
  for (std::size_t k = 0; k < d.options.size(); ++k) {
    const Option& o = d.options[k];
    if (typed[k].as.empty()) {
      if (o.required) return "no " + o.name + " given (try --help)";
      continue;
    }
    const auto because = [](const Option::Relation& r) { return r.why.empty() ? "" : ": " + r.why; };
    for (const Option::Relation& r : o.needs) {
      // One given name is enough for a relation, but every relation in needs must hold.
      if (std::ranges::none_of(r.names, [&](const std::string& n) { return !given(n).as.empty(); })) {
        return std::string(typed[k].as) + " goes with " + either(r.names) + because(r);
      }
    }
    for (const Option::Relation& r : o.excludes) {
      if (const Typed& t = given(r.names.front()); !t.as.empty()) {
        // The message names the two in the order they were typed: with --b at 1 and --a at 3 it
        // says "--b and --a exclude each other", whichever of them declares the relation.
        const bool first = typed[k].at < t.at;
        return std::string((first ? typed[k] : t).as) + " and " + std::string((first ? t : typed[k]).as) +
               " exclude each other" + because(r);
      }
    }
  }
  return std::nullopt;
}

Result<Ask> CommandLine::parse(int argc, const char* const* argv) const {
  const auto fail = [&](const std::string& why) -> Result<Ask> { return Failure{one_line(d.program + ": " + why), 2}; };
  std::vector<Typed> typed(d.options.size());
  std::size_t arguments = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Help and version end the parse at once, so missing arguments and broken relations are not
    // reported, but a fault earlier on the line is.
    if (arg == "--help") return Ask::help;
    if (arg == "--version") return Ask::version;
    // A lone "-" and an empty string count as arguments, not options.
    if (arg.size() < 2 || arg[0] != '-') {
      if (arguments == d.arguments.size()) return fail("unexpected argument " + quoted(arg) + " (try --help)");
      d.arguments[arguments++].to = arg;
      continue;
    }
    const Option* o = find(arg);
    if (!o) return fail("unknown option " + quoted(arg) + " (try --help)");
    // Taking the last of two silently would hide a slip in a long command.
    Typed& t = typed[static_cast<std::size_t>(o - d.options.data())];
    // The letter and the long name lead to the same entry, so giving one of each also counts as
    // twice.
    if (!t.as.empty()) return fail(std::string(arg) + " is given twice");
    t = {arg, i};
    std::string_view value;
    if (!o->value_name.empty()) {
      if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
      // The next argument is taken as the value whatever it looks like, even when it starts with a
      // dash or is --help.
      value = argv[++i];
    }
    if (const std::optional<std::string> why = o->read(value)) return fail(std::string(arg) + *why);
  }
  // Arguments are filled in order, so the count is also the index of the first missing one.
  if (arguments < d.arguments.size()) return fail("no " + d.arguments[arguments].what + " given (try --help)");
  // Relations wait until all of argv is read, so that options may come in any order.
  if (const std::optional<std::string> why = relation_fault(typed)) return fail(*why);
  return Ask::run;
}

std::string CommandLine::help() const {
  std::string out;
  // The extra turn past the last usage adds the --help | --version line, which becomes the
  // "Usage:" line when no usages are declared.
  for (std::size_t k = 0; k <= d.usages.size(); ++k) {
    out += k == 0 ? "Usage: " : "  or:  ";
    out += d.program + " " + (k < d.usages.size() ? d.usages[k] : "--help | --version") + "\n";
  }
  const auto entry = [&](std::string tag, const std::string& text) {
    std::string line = "  " + tag;
    // At least two blanks must separate tag and text: a 20-character tag makes 22 with its indent
    // and just fits, while a longer one gets a line of its own and the text starts below it.
    if (line.size() + 2 > help_column) {
      out += line + "\n";
      line.clear();
    }
    line.resize(help_column, ' ');
    fill_words(out, line, text);
  };
  if (!d.arguments.empty()) out += "\nArguments:\n";
  for (const Argument& a : d.arguments) entry(a.name, a.help);
  out += "\nOptions:\n";
  for (const Option& o : d.options) {
    std::string tag = (o.letter != 0 ? std::string("-") + o.letter + ", " : "") + o.name;
    if (!o.value_name.empty()) tag += " " + o.value_name;
    entry(tag, o.help + relations(o));
  }
  entry("--help", "this help, then exit");
  entry("--version", "the version, then exit");
  return out;
}

}  // namespace command_line
