/*
 * Runs each program in a table with each mistake in a second table, as a real process in a
 * temporary directory of its own. A program's row supplies a valid command line and an option to
 * misuse; a slip's row turns that into extra arguments and the message expected for them. A new
 * row in either table is thus tried against the whole of the other.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/paths.h"
#include "support/run.h"

namespace {
// Each program with a command line it would take, an option with a value it takes, and what it says of "2x".
struct Program {
  std::string name, bin;
  std::vector<std::string> good;
  // bad_value leaves out the program's name and the newline, which the test adds around every
  // message.
  std::string option, value, bad_value;
};

// The same slips give the same kind of message and status 2 in every program, and nothing is written.
TEST(BadCommandLines, SayTheSameInEveryProgram) {
  const Program programs[] = {
      {"velmora", test_paths::velmora_bin(), {"--headless"}, "--threads", "2",
       "--threads needs a whole number from 1 to 1024, not \"2x\""},
      {"velmora-check", test_paths::velmora_check_bin(), {"f.vdp"}, "--entry-latency", "2",
       "--entry-latency needs a whole number from 0 to 10000, not \"2x\""},
      {"velmora-encode", test_paths::velmora_encode_bin(), {"in.png", "-o", "out.vdp"}, "--frames", "2",
       "--frames needs a whole number of at least 1, not \"2x\""},
      {"velmora-cart", test_paths::velmora_cart_bin(), {"in.vdp", "-o", "out.rom"}, "--mapper", "ascii8",
       "--mapper: \"2x\" is neither ascii8 nor ascii16"},
  };
  // Lambdas without captures convert to these plain function pointers, so a row can work only from
  // the Program it is passed.
  const struct {
    const char* slip;
    std::vector<std::string> (*args)(const Program&);
    std::string (*message)(const Program&);
  } slips[] = {
      {"repeated", [](const Program& p) { return std::vector<std::string>{p.option, p.value, p.option, p.value}; },
       [](const Program& p) { return p.option + " is given twice"; }},
      {"unknown", [](const Program&) { return std::vector<std::string>{"--bogus"}; },
       [](const Program&) { return std::string("unknown option \"--bogus\" (try --help)"); }},
      {"missing value", [](const Program& p) { return std::vector<std::string>{p.option}; },
       [](const Program& p) { return p.option + " needs a value"; }},
      {"bad value", [](const Program& p) { return std::vector<std::string>{p.option, "2x"}; },
       [](const Program& p) { return p.bad_value; }},
  };
  for (const Program& p : programs) {
    for (const auto& s : slips) {
      SCOPED_TRACE(p.name + ": " + s.slip);
      TempDir dir;
      // The slip follows a complete command line, so it is the only mistake: velmora's repeated
      // case runs --headless --threads 2 --threads 2.
      std::vector<std::string> args = p.good;
      for (const std::string& a : s.args(p)) args.push_back(a);
      const RunResult r = run_program(p.bin, args, dir.path());
      EXPECT_EQ(r.status, 2);
      // The whole of stderr is compared, so an extra warning or usage text fails too.
      EXPECT_EQ(r.err, p.name + ": " + s.message(p) + "\n");
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
  }
}
}  // namespace
