/*
 * Runs velmora and velmora-check with a standard output whose reader has gone, and checks how each
 * run ends. One ride is recorded first, as input for the checker's rows; each row of the table
 * then gives a command, the files it must still write and the message it must print.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/run.h"

namespace {
namespace fs = std::filesystem;

// A reader that goes away (`| head -1`) makes the writes to standard output fail: each program says so with the
// system's reason, still writes every file it was asked for, and exits 1 instead of dying silently.
TEST(ClosedPipe, BothProgramsSayItAndWriteTheirFiles) {
  TempDir dir;
  const std::string ride = dir.path() + "/ride.vdp";
  ASSERT_TRUE(record_ride(ride, "cG", 20));
  // All rows write into the same folder, so their file names must differ: a file left by an
  // earlier row would otherwise satisfy a later one.
  const struct {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> files;
    const char* err;
  } cases[] = {
      {"a traced ride",
       test_paths::velmora_bin(),
       {"--headless", "--quiet", "--keys", "G", "--frames", "30", "--trace", "--record", dir.path() + "/r.vdp", "--out",
        dir.path() + "/pics"},
       {"r.vdp", "pics/main.png", "pics/colour_x4.png"},
       "velmora: can't write standard output: Broken pipe\n"},
      {"a stream to standard output",
       test_paths::velmora_bin(),
       {"--headless", "--quiet", "--keys", "G", "--frames", "30", "--record", "-", "--out", dir.path() + "/out"},
       {"out/main.png"},
       "velmora: can't write standard output: Broken pipe\n"},
      {"a ride played",
       test_paths::velmora_check_bin(),
       {ride, "--player", "--gif", dir.path() + "/g.gif", "--sheet", dir.path() + "/s.png", "--png",
        dir.path() + "/p.png"},
       {"g.gif", "s.png", "p.png"},
       "velmora-check: can't write standard output: Broken pipe\n"},
      {"a stream checked",
       test_paths::velmora_check_bin(),
       {ride, "--stream", "--vram-out", dir.path() + "/vram.bin"},
       {"vram.bin"},
       "velmora-check: can't write standard output: Broken pipe\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = run_program_into_closed_pipe(c.program, c.args);
    // By default a write to a closed pipe kills the process with SIGPIPE; no signal together with
    // status 1 shows that the program met the error and exited by itself.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    // Searched for, not compared whole, as standard error may carry other lines too.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    for (const std::string& file : c.files) EXPECT_TRUE(fs::exists(dir.path() + "/" + file)) << file;
  }
}
}  // namespace
