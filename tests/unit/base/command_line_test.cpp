/*
 * Runs the command line parser over a small demo program and checks its error lines, the values it
 * stores and its help text. Demo::line() binds each option to a member of Demo, parse() hands it
 * an argv and flattens the outcome into a Parsed, and the tests look at either or both. Each parse
 * starts from a fresh Demo, because parsing writes into it.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
using namespace command_line;

// A program with one option of every kind and every relation, and the places they fill.
struct Demo {
  std::string input, name, out, dir, mode = "plain";
  bool fast = false, loud = false, wide = false;
  long count = 0;
  int level = 5;
  // Empty until --wait is given, so that a wait of 0 can be told from none.
  std::optional<int> wait;

  // The options write into this Demo's members and the --mode check captures this, so the Demo
  // must outlive the CommandLine. One of the options listed in with() is enough: --wide is
  // accepted with --count alone.
  CommandLine line() {
    return CommandLine({
        .program = "demo",
        .usages = {"INPUT -o FILE [options]"},
        .arguments = {{"INPUT", "input", input, "what to read"}},
        .options = {
            file("--output", "FILE", out, "where to write").also('o').always(),
            flag("--fast", fast, "quickly"),
            flag("--loud", loud, "loudly").with({"--fast"}),
            flag("--wide", wide, "widely").with({"--count", "--level"}).without("--fast", "one or the other"),
            whole("--count", "N", 1, LONG_MAX, count, "how many"),
            whole("--level", "N", 0, 9, level, "how high"),
            whole("--wait", "N", 0, 100, wait, "how long"),
            text("--name", "TEXT", name, "any name"),
            folder("--dir", "DIR", dir, "a folder"),
            custom(
                "--mode", "M",
                [this](std::string_view v) -> std::optional<std::string> {
                  // The returned text ends the error line, after "demo: --mode: "; nothing
                  // returned means the value was taken. quoted() shows a line break as a backslash
                  // and an n, which keeps the message on one line.
                  if (v != "plain" && v != "fancy") return quoted(v) + " is neither plain nor fancy";
                  mode = v;
                  return std::nullopt;
                },
                "plain or fancy"),
        },
    });
  }
};

// ask is empty exactly when the line was refused; error and status then say how.
struct Parsed {
  std::optional<Ask> ask;
  std::string error;
  int status = 0;  // of a refused line
};

Parsed parse(Demo& demo, std::vector<std::string> args) {
  args.insert(args.begin(), "demo");
  std::vector<const char*> argv;
  // The pointers lead into args, so args must not change after this loop. argv gets no closing
  // null: the count passed below is its only bound.
  for (const std::string& a : args) argv.push_back(a.c_str());
  const Result<Ask> ask = demo.line().parse(static_cast<int>(argv.size()), argv.data());
  if (!ask.ok()) return {std::nullopt, ask.message(), ask.failure().status};
  return {*ask, "", 0};
}

TEST(CommandLine, BadCommandLinesSayWhyInOneLine) {
  // A number past LONG_MAX is refused with the same words as 0. Those name only the lower limit,
  // while --level, with a maximum of 9, names both.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"in", "-o", "a", "--bogus"}, "demo: unknown option \"--bogus\" (try --help)"},
      {{"in", "-o", "a", "-x"}, "demo: unknown option \"-x\" (try --help)"},
      {{"in", "-o", "a", "--fas"}, "demo: unknown option \"--fas\" (try --help)"},  // names are matched whole
      {{"in", "-oa"}, "demo: unknown option \"-oa\" (try --help)"},
      {{"in", "-o", "a", "--fast", "--fast"}, "demo: --fast is given twice"},
      // Named as typed the second time, in either spelling.
      {{"in", "-o", "a", "-o", "b"}, "demo: -o is given twice"},
      {{"in", "-o", "a", "--output", "b"}, "demo: --output is given twice"},
      {{"in", "-o", "a", "--level", "1", "--level", "1"}, "demo: --level is given twice"},
      {{"in", "-o"}, "demo: -o needs a value"},
      {{"in", "-o", "a", "--count"}, "demo: --count needs a value"},
      {{"in", "-o", "a", "--count", "0"}, "demo: --count needs a whole number of at least 1, not \"0\""},
      {{"in", "-o", "a", "--count", "99999999999999999999"},
       "demo: --count needs a whole number of at least 1, not \"99999999999999999999\""},
      {{"in", "-o", "a", "--level", "10"}, "demo: --level needs a whole number from 0 to 9, not \"10\""},
      {{"in", "-o", "a", "--level", "-1"}, "demo: --level needs a whole number from 0 to 9, not \"-1\""},
      {{"in", "-o", "a", "--level", "+1"}, "demo: --level needs a whole number from 0 to 9, not \"+1\""},
      {{"in", "-o", "a", "--level", ""}, "demo: --level needs a whole number from 0 to 9, not \"\""},
      {{"in", "-o", ""}, "demo: -o needs a file name, not \"\""},
      {{"in", "-o", "a", "--dir", ""}, "demo: --dir needs a folder, not \"\""},
      {{"in", "-o", "a", "--mode", "odd"}, "demo: --mode: \"odd\" is neither plain nor fancy"},
      // A control character typed cannot break the line.
      {{"in", "-o", "a", "--mode", "a\nb"}, "demo: --mode: \"a\\nb\" is neither plain nor fancy"},
      {{"in", "-o", "a", "--x\n"}, "demo: unknown option \"--x\\n\" (try --help)"},
      {{"-o", "a"}, "demo: no input given (try --help)"},
      {{"in"}, "demo: no --output given (try --help)"},
      {{"in", "-o", "a", "more"}, "demo: unexpected argument \"more\" (try --help)"},
      {{"in", "-o", "a", "--loud"}, "demo: --loud goes with --fast"},
      {{"in", "-o", "a", "--wide"}, "demo: --wide goes with --count or --level"},
      // Named in the order typed.
      {{"in", "-o", "a", "--wide", "--level", "1", "--fast"},
       "demo: --wide and --fast exclude each other: one or the other"},
      {{"in", "-o", "a", "--fast", "--level", "1", "--wide"},
       "demo: --fast and --wide exclude each other: one or the other"},
      // The first fault in the line is the one told.
      {{"--bogus", "--fast", "--fast"}, "demo: unknown option \"--bogus\" (try --help)"},
      {{"--count", "x", "--help"}, "demo: --count needs a whole number of at least 1, not \"x\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Demo demo;
    const Parsed p = parse(demo, c.args);
    EXPECT_FALSE(p.ask);
    EXPECT_EQ(p.error, c.error);
    // Status 2 sets a bad command line apart; a Failure given no status has 1.
    EXPECT_EQ(p.status, 2);
  }
}

TEST(CommandLine, ValuesGoToTheirPlaces) {
  Demo d;
  // --count is what lets --wide stand here, and its leading zeros are accepted: 0007 is 7. Options
  // may come before INPUT as well as after it.
  const Parsed q = parse(d, {"--count", "0007", "-", "--output", "-", "--wait", "0", "--name", "--fast",
                             "--mode", "fancy", "--dir", "d", "--wide"});
  ASSERT_EQ(q.ask, Ask::run) << q.error;
  EXPECT_EQ(d.count, 7);
  EXPECT_EQ(d.input, "-");  // - alone is an argument: standard input
  EXPECT_EQ(d.out, "-");
  // Holds only if wait has a value: an empty optional does not equal 0.
  EXPECT_EQ(d.wait, 0);
  EXPECT_EQ(d.name, "--fast");  // a value is the next argument, whatever it looks like
  EXPECT_FALSE(d.fast);
  EXPECT_EQ(d.mode, "fancy");
  EXPECT_EQ(d.dir, "d");
  EXPECT_TRUE(d.wide);
  EXPECT_EQ(d.level, 5);  // not given: left as it was
}

TEST(CommandLine, HelpAndVersionAnswerAtOnce) {
  // None of these lines gives INPUT or --output, so the answer must come before the check for what
  // is needed. In the third, the repeated --fast is never reached.
  for (const auto& [args, ask] : std::vector<std::pair<std::vector<std::string>, Ask>>{
           {{"--help"}, Ask::help},
           {{"--version"}, Ask::version},
           {{"--fast", "--help", "--fast"}, Ask::help},  // before a fault further on
           {{"--version", "--help"}, Ask::version},
       }) {
    Demo demo;
    EXPECT_EQ(parse(demo, args).ask, ask) << args.front();
  }
}

TEST(CommandLine, HelpShowsEveryOptionWithItsRelations) {
  Demo demo;
  const std::string help = demo.line().help();
  // rfind from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(help.rfind("Usage: demo INPUT -o FILE [options]\n  or:  demo --help | --version\n", 0), 0u) << help;
  // The describing texts start at column 24: for --output that is 2 blanks, 17 characters of names
  // and value, and 5 blanks. Limits and relations follow the text in brackets.
  for (const char* line : {
           "\nArguments:\n  INPUT                 what to read\n",
           "\nOptions:\n  -o, --output FILE     where to write (needed)\n",
           "  --loud                loudly (with --fast)\n",
           "  --wide                widely (with --count or --level; not with --fast)\n",
           "  --count N             how many (at least 1)\n",
           "  --level N             how high (0 to 9)\n",
           "  --help                this help, then exit\n",
           "  --version             the version, then exit\n",
       }) {
    EXPECT_NE(help.find(line), std::string::npos) << line << help;
  }
}

TEST(CommandLine, HelpWrapsLongTextsUnderTheirColumn) {
  std::string to;
  const std::string words = "every word of this text goes on a line no longer than eighty characters, under the "
                            "column where the text of the option starts, however long it runs";
  const CommandLine line({.program = "demo",
                          .usages = {"[options]"},
                          .arguments = {},
                          .options = {text("--a-very-long-option-name", "VALUE", to, words)}});
  const std::string help = line.help();
  // A tag wider than its column stands on a line of its own.
  EXPECT_NE(help.find("\n  --a-very-long-option-name VALUE\n                        every word"), std::string::npos)
      << help;
  std::string joined;
  for (std::size_t at = help.find("every"); at < help.find("\n  --help");) {
    const std::size_t end = help.find('\n', at);
    // Counted from the line break before the text, so the indent of 24 is part of the 80 and
    // leaves 56 for words.
    EXPECT_LE(end - help.rfind('\n', at) - 1, 80u);
    joined += (joined.empty() ? "" : " ") + help.substr(at, end - at);
    // Skips the next line's indent. After the last line this lands on --help itself, past the
    // position the loop compares with, and the loop ends.
    at = help.find_first_not_of(' ', end + 1);
  }
  // Equal only if the text was broken at its spaces and no word was lost or split.
  EXPECT_EQ(joined, words);
}
}  // namespace
