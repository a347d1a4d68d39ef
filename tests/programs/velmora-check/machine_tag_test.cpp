// A stream compiled for another machine names it in its first record: velmora-check checks it on that machine
// without --machine, from a file or a pipe, counts no frame for the record, and refuses a --machine of another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/paths.h"
#include "support/run.h"

namespace {
struct Case {
  const char* name;
  std::vector<std::string> options;
  bool from_pipe;
  int status;
  const char* out;  // found in standard output, or with a failure all of standard error after "velmora-check: "
};

TEST(VelmoraCheckMachineTag, ChecksOnTheStreamsMachineAndRefusesAnother) {
  TempDir dir;
  const std::string ride = dir.path() + "/ride.vdp";
  const RunResult recorded = run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "cG",
                                                                     "--frames", "10", "--machine", "msx1-ntsc",
                                                                     "--record", ride});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const Case cases[] = {
      // The waits of the tag's machine show in the player's latency, 92-96 cycles rather than 83-86.
      {"player", {"--player"}, false, 0, "frames=10 blank=2 overruns=0 crowded=0 late=0 start="},
      {"player, latency", {"--player"}, false, 0, " latency=92-96 "},
      {"player from a pipe", {"--player"}, true, 0, " latency=92-96 "},
      {"the same machine by another name", {"--player", "--machine", "3.58mhz-60hz-m1"}, false, 0, " latency=92-96 "},
      {"stream", {"--stream"}, false, 0, "\nframe=10 length="},
      {"stream from a pipe", {"--stream"}, true, 0, "\nframe=10 length="},
      {"another machine", {"--player", "--machine", "3.58mhz-50hz"}, false, 2,
       "ride.vdp was compiled for msx1-ntsc, not --machine 3.58mhz-50hz\n"},
      {"another machine's ports", {"--stream", "--machine", "sg1000"}, false, 2,
       "ride.vdp was compiled for msx1-ntsc, not --machine sg1000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{c.from_pipe ? "-" : ride};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string command = "exec \"$0\"";
    for (std::size_t k = 0; k < args.size(); ++k) command += " \"$" + std::to_string(k + 1) + "\"";
    std::vector<std::string> shell{"-c", command + (c.from_pipe ? " < " + ride : ""), test_paths::velmora_check_bin()};
    shell.insert(shell.end(), args.begin(), args.end());
    const RunResult r = run_program("/bin/sh", shell);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("frame=11 "), std::string::npos) << r.out;
    } else if (*c.out) {
      EXPECT_EQ(r.err, "velmora-check: " + (c.from_pipe ? std::string() : dir.path() + "/") + c.out);
    }
  }
}
}  // namespace
