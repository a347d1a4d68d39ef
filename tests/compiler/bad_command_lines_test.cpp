#include <gtest/gtest.h>

#include <filesystem>

#include "support/paths.h"
#include "support/run.h"

namespace {
// Each program with a command line it would take, a whole-number option and that option's range as its message
// says it.
struct Program {
  std::string name, bin;
  std::vector<std::string> good;
  std::string number, range;
};

// The same slips give the same kind of message and status 2 in every program, and nothing is written.
TEST(BadCommandLines, SayTheSameInEveryProgram) {
  const Program programs[] = {
      {"velmora", test_paths::velmora_bin(), {"--headless"}, "--threads", "from 1 to 1024"},
      {"velmora-check", test_paths::velmora_check_bin(), {"f.vdp"}, "--entry-latency", "from 0 to 10000"},
      {"velmora-encode", test_paths::velmora_encode_bin(), {"in.png", "-o", "out.vdp"}, "--frames", "of at least 1"},
  };
  const struct {
    const char* slip;
    std::vector<std::string> (*args)(const Program&);
    std::string (*message)(const Program&);
  } slips[] = {
      {"repeated", [](const Program& p) { return std::vector<std::string>{p.number, "2", p.number, "2"}; },
       [](const Program& p) { return p.number + " is given twice"; }},
      {"unknown", [](const Program&) { return std::vector<std::string>{"--bogus"}; },
       [](const Program&) { return std::string("unknown option \"--bogus\" (try --help)"); }},
      {"missing value", [](const Program& p) { return std::vector<std::string>{p.number}; },
       [](const Program& p) { return p.number + " needs a value"; }},
      {"bad value", [](const Program& p) { return std::vector<std::string>{p.number, "2x"}; },
       [](const Program& p) { return p.number + " needs a whole number " + p.range + ", not \"2x\""; }},
  };
  for (const Program& p : programs) {
    for (const auto& s : slips) {
      SCOPED_TRACE(p.name + ": " + s.slip);
      TempDir dir;
      std::vector<std::string> args = p.good;
      for (const std::string& a : s.args(p)) args.push_back(a);
      const RunResult r = run_program(p.bin, args, dir.path());
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, p.name + ": " + s.message(p) + "\n");
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
  }
}
}  // namespace
