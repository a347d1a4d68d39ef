// The sg1000 preset's wait on every opcode fetch, measured in MAME's sg1000, which models the machine: a loop of a
// known length counted between two of the chip's frame flags. A frame is the chip's 262 lines of 228 cycles.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "chip/machine.h"
#include "support/run.h"

namespace {
// Counts the loop's rounds in HL from one frame flag to the next and keeps the count at C000h; padded with FFh as
// an erased ROM is.
constexpr const char* probe_asm = R"(        org 0
        di
        ld sp,0C400h
sync:   in a,(0BFh)
        rla
        jr nc,sync
again:  ld hl,0
count:  inc hl          ; 6 cycles, one fetch
        in a,(0BFh)     ; 11, one fetch
        rla             ; 4, one fetch
        jr nc,count     ; 12, one fetch
        ld (0C000h),hl
        jr again
        ds 8000h - $, 0FFh
)";
constexpr int round_cycles = 33, round_fetches = 4;
// Prints the last count after 100 frames.
constexpr const char* probe_lua = R"(local frames = 0
emu.register_frame_done(function()
  frames = frames + 1
  if frames == 100 then
    print("rounds=" .. manager.machine.devices[":z80"].spaces["program"]:read_u16(0xC000))
    manager.machine:exit()
  end
end, "probe")
)";

TEST(MameFetchWait, TheSg1000WaitsAsItsPresetSays) {
  TempDir dir;
  const std::string d = dir.path();
  std::ofstream(d + "/probe.asm") << probe_asm;
  std::ofstream(d + "/probe.lua") << probe_lua;
  const std::string mame =
      "env HOME=\"$0\" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 /usr/games/mame sg1000 "
      "-noreadconfig -video none -sound none -nothrottle -skip_gameinfo";
  if (run_program("/bin/sh", {"-c", "command -v pasmo && test -x /usr/games/mame", d}).status != 0) {
    GTEST_SKIP() << "pasmo or MAME is missing (scripts/install-deps --mame)";
  }
  const RunResult r = run_program(
      "/bin/sh", {"-c",
                  "cd \"$0\" && pasmo probe.asm probe.sg && " + mame +
                      " -cart \"$0/probe.sg\" -autoboot_script probe.lua </dev/null 2>/dev/null | grep rounds=",
                  d});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const int rounds = std::stoi(r.out.substr(r.out.find('=') + 1));
  const Result<Machine> sg1000 = parse_machine("sg1000");
  ASSERT_TRUE(sg1000.ok());
  // The frame holds the rounds and the few instructions around them (under 60 cycles).
  const int round = round_cycles + round_fetches * sg1000->m1_wait;
  EXPECT_LE(rounds * round, sg1000->frame_cycles());
  EXPECT_GT(rounds * round, sg1000->frame_cycles() - 60 - round);
}
}  // namespace
