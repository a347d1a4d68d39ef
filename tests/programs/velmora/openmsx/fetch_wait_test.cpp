// openMSX's Sega_SG-1000 waits on every opcode fetch as an MSX does, one cycle more than the sg1000 preset (the
// machine has no wait: MAME's test measures the preset's own), which is why its tests of SG-1000 images play frames
// compiled for that wait: a cartridge of a run of NOPs, timed between a breakpoint before them and one after; the
// difference between two runs' lengths leaves out what the breakpoints themselves add.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "chip/machine.h"
#include "support/run.h"

namespace {
constexpr const char* probe_asm = R"(        org 0
        di
        ld sp,0C3FFh
start:  rept nops
        nop
        endm
        jr $
        ds 0C000h - $, 0FFh
)";
// Writes the Z80 cycles from the first NOP to the instruction after the last.
constexpr const char* probe_tcl = R"(set renderer none
set throttle off
set mute on
set t0 -1
proc at_start {} { set ::t0 [machine_info time] }
proc at_stop {} {
  set f [open $::env(PROBE_OUT) w]
  puts $f [expr {round(3579545 * ([machine_info time] - $::t0))}]
  close $f
  exit 0
}
debug set_bp 4 {} at_start
debug set_bp [expr {4 + $::env(PROBE_NOPS)}] {} at_stop
after time 10 { exit 1 }
)";

TEST(OpenMsxFetchWait, TheSg1000WaitsOneCycleMoreThanItsPresetSays) {
  TempDir dir;
  const std::string d = dir.path();
  std::ofstream(d + "/probe.asm") << probe_asm;
  std::ofstream(d + "/probe.tcl") << probe_tcl;
  const std::string openmsx = "env HOME=\"$0\" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 openmsx";
  if (run_program("/bin/sh", {"-c", "command -v pasmo && " + openmsx + " -testconfig -machine Sega_SG-1000 </dev/null",
                              d})
          .status != 0) {
    GTEST_SKIP() << "pasmo, openMSX or its Sega_SG-1000 machine is missing";
  }
  const auto cycles = [&](int nops) {
    const std::string n = std::to_string(nops);
    const RunResult r = run_program(
        "/bin/sh", {"-c",
                    "cd \"$0\" && pasmo --equ nops=" + n + " probe.asm probe.rom && PROBE_NOPS=" + n +
                        " PROBE_OUT=cycles " + openmsx +
                        " -machine Sega_SG-1000 -carta probe.rom -romtype plain -script probe.tcl </dev/null "
                        ">/dev/null 2>&1 && cat cycles",
                    d});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? std::stol(r.out) : -1;
  };
  const Result<Machine> sg1000 = parse_machine("sg1000");
  ASSERT_TRUE(sg1000.ok());
  EXPECT_EQ(cycles(2000) - cycles(1000), 1000 * (4 + sg1000->m1_wait + 1));
}
}  // namespace
