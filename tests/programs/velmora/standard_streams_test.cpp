/*
 * Covers what happens when the standard streams are closed or can't take output. The helpers are
 * called directly in death tests, because they alter descriptors and end the process, which has to
 * be a child and not the test runner. The programs themselves are then run through a shell with
 * their output sent to a full device.
 */
#include "base/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "support/paths.h"
#include "support/run.h"

namespace {
TEST(StandardStreamsDeathTest, ClosedDescriptorsAreOpenedOnDevNull) {
  auto reopened = [] {
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    open_standard_descriptors();
    // open returns the lowest free descriptor, so a number above 2 proves that 0, 1 and 2 are all
    // taken; had 0 stayed closed, this would get it.
    const int next = open("/dev/null", O_RDONLY);  // what a display connection would get
    struct stat out, null;
    stat("/dev/null", &null);
    // st_rdev names the device behind a special file, so equal values mean descriptor 1 really is
    // the null device; for descriptor 0 it is enough that it is open.
    const bool on_null = fstat(STDOUT_FILENO, &out) == 0 && out.st_rdev == null.st_rdev &&
                         fcntl(STDIN_FILENO, F_GETFD) != -1;
    std::_Exit(on_null && next > STDERR_FILENO ? 0 : 1);
  };
  EXPECT_EXIT(reopened(), testing::ExitedWithCode(0), "");
}

TEST(StandardStreamsDeathTest, LostOutputTurnsSuccessIntoFailureWithTheReason) {
  auto lost = [] {
    // Writes to /dev/full fail with "no space left", but printf may only fill the buffer, so the
    // loss can show as late as the flush. _Exit doesn't flush, so the status has to be worked out
    // before it.
    freopen("/dev/full", "w", stdout);
    std::printf("a line that can't be kept\n");
    std::_Exit(exit_status_with_output("prog", 0));
  };
  EXPECT_EXIT(lost(), testing::ExitedWithCode(1), "^prog: can't write standard output: No space left on device\n$");
  auto failed_anyway = [] {
    freopen("/dev/full", "w", stdout);
    std::printf("x\n");
    std::_Exit(exit_status_with_output("prog", 2));
  };
  // A status that already means failure is kept: 2 stays 2, while the 0 above becomes 1.
  EXPECT_EXIT(failed_anyway(), testing::ExitedWithCode(2), "No space left on device");
}

// Both programs, with standard output on a full device: one message with the system's reason, and status 1
// instead of silence and 0; the route lines of a plain run and the layout are lost like any other output.
TEST(StandardStreams, ProgramsReportLostOutput) {
  TempDir dir;
  const std::string frame = dir.path() + "/frame.dat";
  std::FILE* f = std::fopen(frame.c_str(), "wb");
  // The length is given because the bytes include zeros, at which a string function would stop.
  std::fwrite("\x05\x00\x0A\x00\xC9", 1, 5, f);
  std::fclose(f);
  struct Case {
    std::string program;
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {test_paths::velmora_bin(), {"--headless", "--frames", "3", "--trace"}, "velmora: can't write standard output: "},
      {test_paths::velmora_bin(), {"--help"}, "velmora: can't write standard output: "},
      {test_paths::velmora_bin(), {"--print-layout"}, "velmora: can't write standard output: "},
      {test_paths::velmora_bin(), {"--headless", "--frames", "2"}, "velmora: can't write standard output: "},
      {test_paths::velmora_check_bin(), {frame}, "velmora-check: can't write standard output: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // The word "sh" fills $0, so "$@" is the program and its arguments. exec puts the program in
    // the shell's place, and standard error isn't redirected, so it still reaches the result.
    std::vector<std::string> args{"-c", "exec \"$@\" >/dev/full", "sh", c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run_program("/bin/sh", args);
    EXPECT_EQ(r.status, 1);
    // A headless run's summary line may come first.
    EXPECT_TRUE(r.err.ends_with(std::string(c.err) + "No space left on device\n")) << r.err;
    // The first and last match coincide, so the message appears once; two missing matches would be
    // equal too, which the check above rules out.
    EXPECT_EQ(r.err.find("can't write"), r.err.rfind("can't write")) << r.err;
  }
}
}  // namespace
