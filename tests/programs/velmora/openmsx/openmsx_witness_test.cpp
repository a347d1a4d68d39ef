// Rides played through the player and the example program in openMSX, an emulator of the chip's machines that
// nobody here wrote: its VDP drops a VRAM access that comes too soon after the one before, from timing measured on
// real chips. A ride passes when openMSX drops nothing and ends with the VRAM velmora-check ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "chip/machine.h"
#include "support/paths.h"
#include "support/run.h"
#include "support/runner_line.h"

namespace {
// One row a machine: its rides, as velmora's --keys, separated by spaces. clean = false: the frames must lose
// accesses there, which shows that the witness sees faults. The waiting presets must play every ride clean; the
// cab ride compiled for the presets without the wait loses writes in openMSX: they know nothing of the wait the Z80
// takes on each opcode fetch, so the back-to-back writes run on into the drawn lines. fit: recorded with --fit and
// checked by its rules, so that every frame stays below the blank limit and the program plays it with the display
// on, in openMSX too. A 50 Hz machine described without its line plays clean too.
struct MachineRides {
  const char* machine;  // as velmora's --machine
  const char* rides;
  bool clean;
  bool fit = false;
};
constexpr MachineRides table[] = {
    {"3.58mhz-60hz-m1", "cG GcGcGc GWGWGW", true},
    {"3.58mhz-50hz-m1", "cG GcGcGc GWGWGW", true},
    {"3.58mhz-60hz,data=152,control=153", "G", true},
    {"3.58mhz-50hz,data=152,control=153", "G", true},
    {"3.58mhz-60hz,data=152,control=153", "cG", false},
    {"3.58mhz-50hz,data=152,control=153", "cG", false},
    {"3.58mhz-60hz-m1", "GcGcGc GvGcGvWG", true, true},
    {"3.58mhz-50hz-m1", "GcGcGc GvGcGvWG", true, true},
    // Without the chip's line its own, 228 cycles, times the frames: clock / rate would make them 226 cycles too
    // long and put the first drawn line 86 cycles late.
    {"3.58mhz-50hz-m1,line=0", "cG GcGcGc", true},
    {"clock=3579545,rate=50,lines=313,m1=1,data=152,control=153,free=121", "GcGcGc", true, true},
};
constexpr int frames = 300;

struct Ride {
  std::string machine, keys;
  bool clean, fit;
};

std::vector<Ride> rides() {
  std::vector<Ride> all;
  for (const MachineRides& row : table) {
    std::istringstream keys(row.rides);
    for (std::string k; keys >> k;) all.push_back({row.machine, k, row.clean, row.fit});
  }
  return all;
}

void PrintTo(const Ride& ride, std::ostream* os) {
  *os << ride.keys << " on " << ride.machine << (ride.fit ? " with --fit" : "")
      << (ride.clean ? ", clean" : ", losing writes");
}

std::string name_of(const testing::TestParamInfo<Ride>& info) {
  std::string name = info.param.keys + "_" + info.param.machine + (info.param.fit ? "_fit" : "") +
                     (info.param.clean ? "_clean" : "_losing_writes");
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

long bytes_differing(const std::string& a, const std::string& b) {
  long n = 0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) n += a[k] != b[k];
  return n;
}

struct OpenMsxWitness : testing::TestWithParam<Ride> {
  TempDir dir;
  std::string path(const char* name) const { return dir.path() + "/" + name; }
};

TEST_P(OpenMsxWitness, PlaysCleanRidesAsTheCheckerDoesAndCatchesTheOthers) {
  const Ride& ride = GetParam();
  const Result<Machine> machine = parse_machine(ride.machine);
  ASSERT_TRUE(machine.ok()) << machine.message();

  std::vector<std::string> record{"--headless", "--quiet", "--keys", ride.keys, "--frames", std::to_string(frames),
                                  "--machine", ride.machine, "--record", path("ride.vdp")};
  std::vector<std::string> check{path("ride.vdp"), "--machine", ride.machine, "--player", "--vram-out",
                                 path("check.bin")};
  if (ride.fit) {
    record.push_back("--fit");
    check.insert(check.end(), {"--fit", "--display-on"});
  }
  const RunResult recorded = run_program(test_paths::velmora_bin(), record);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const RunResult checked = run_program(test_paths::velmora_check_bin(), check);
  ASSERT_EQ(checked.status, 0) << checked.err;

  const RunResult played = run_program(
      test_paths::scripts_dir() + "/openmsx-play",
      {path("ride.vdp"), "--rate", std::to_string(machine->refresh_hz), "--blank-from",
       std::to_string(machine->blank_from()), "--include", test_paths::player_build_dir(), "--vram-out",
       path("openmsx.bin")});
  if (played.status == 77) GTEST_SKIP() << played.err;
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(summary_value(played.out, "frames"), frames) << played.out;

  const std::string ours = read_file(path("check.bin")), theirs = read_file(path("openmsx.bin"));
  ASSERT_EQ(ours.size(), std::size_t{vram_size});
  ASSERT_EQ(theirs.size(), std::size_t{vram_size});
  const long dropped = summary_value(played.out, "dropped"), differing = bytes_differing(ours, theirs);
  if (ride.clean) {
    EXPECT_EQ(dropped, 0) << played.out;
    EXPECT_EQ(differing, 0) << "VRAM bytes that differ from velmora-check's";
  } else {
    EXPECT_GT(dropped, 0) << played.out;
    EXPECT_GT(differing, 0) << "the dropped writes should show in VRAM";
  }
}

INSTANTIATE_TEST_SUITE_P(Rides, OpenMsxWitness, testing::ValuesIn(rides()), name_of);
}  // namespace
