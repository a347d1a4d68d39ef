#include "chip/machine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <vector>

#include "support/paths.h"
#include "support/why.h"

#include <optional>
#include <string>

namespace {
struct Spec {
  const char* text;
  std::optional<Machine> machine;
  const char* error;
};

TEST(ParseMachine, PresetsItemsAndTheirFaults) {
  const Machine ntsc{1, 2, 3'579'545, 60, 262, 70, player_entry_latency};
  const Spec specs[] = {
      {"4mhz-50hz", default_machine, ""},
      {"3.58mhz-60hz", ntsc, ""},
      {"3.58mhz-50hz", Machine{1, 2, 3'579'545, 50, 312, 120, player_entry_latency}, ""},
      {"data=16,control=17,clock=3000000,rate=60,lines=262,free=70,latency=0",
       Machine{16, 17, 3'000'000, 60, 262, 70, 0}, ""},
      {"3.58mhz-60hz,data=152,control=153", Machine{152, 153, 3'579'545, 60, 262, 70, player_entry_latency}, ""},
      {"3.58mhz-60hz-m1", Machine{152, 153, 3'579'545, 60, 262, 70, 96, 1, 228}, ""},
      {"3.58mhz-50hz-m1", Machine{152, 153, 3'579'545, 50, 313, 121, 96, 1, 228}, ""},
      {"msx1-ntsc", Machine{152, 153, 3'579'545, 60, 262, 70, 96, 1, 228}, ""},
      {"msx1-pal", Machine{152, 153, 3'579'545, 50, 313, 121, 96, 1, 228}, ""},
      {"sg1000", Machine{190, 191, 3'579'545, 60, 262, 70, 96, 1, 228}, ""},
      // Without latency the player's on the machine; with it, what it says.
      {"m1=1", Machine{.entry_latency = 96, .m1_wait = 1}, ""},
      {"3.58mhz-60hz-m1,m1=0", Machine{152, 153, 3'579'545, 60, 262, 70, 86, 0, 228}, ""},
      {"m1=2,latency=90", Machine{.entry_latency = 90, .m1_wait = 2}, ""},
      {"m1=3", std::nullopt, "m1 wait 3 must be 0 to 2 cycles"},
      {"line=99", std::nullopt, "line 99 must be 0 (not given) or 100 to 1000 cycles"},
      {"rate=50,rate=60", std::nullopt, "the key rate is given twice"},
      {"3.58mhz-60hz,data=16,data=16", std::nullopt, "the key data is given twice"},
      {"clock=9223372036854775807", std::nullopt, "\"clock=9223372036854775807\" is out of range"},
      {"clock=3000000000", std::nullopt, "\"clock=3000000000\" is out of range"},
      {"2mhz", std::nullopt, "\"2mhz\" is neither a preset (4mhz-50hz, 3.58mhz-60hz, 3.58mhz-50hz, 3.58mhz-60hz-m1, "
                                "3.58mhz-50hz-m1, msx1-ntsc, msx1-pal, sg1000) nor KEY=VALUE"},
      {"clock=3000000,3.58mhz-60hz", std::nullopt, "the preset 3.58mhz-60hz must come first"},
      {"speed=3", std::nullopt, "unknown key \"speed\" (keys: data, control, clock, rate, lines, free, latency, m1, line)"},
      {"data=1x", std::nullopt, "\"data=1x\" needs a whole number after the ="},
      {"data=256", std::nullopt, "ports are 0 to 255"},
      {"data=2", std::nullopt, "the data and control ports must differ"},
      {"clock=0", std::nullopt, "clock 0 Hz is outside 1000000 to 4000000"},
      {"clock=5000000", std::nullopt, "clock 5000000 Hz is outside 1000000 to 4000000"},
      {"rate=0", std::nullopt, "rate 0 Hz is outside 25 to 100"},
      {"lines=192", std::nullopt, "lines 192 must be more than the 192 drawn and at most 1000"},
      {"lines=262", std::nullopt, "free lines 120 must be 1 to 70, the lines of 262 that the VDP does not draw"},
      {"free=0", std::nullopt, "free lines 0 must be 1 to 120, the lines of 312 that the VDP does not draw"},
      {"latency=10001", std::nullopt, "latency 10001 must be 0 to 10000 cycles"},
      {"3.58mhz-60hz,free=2,latency=500", std::nullopt, "latency 500 must be 0 to 446 cycles"},
  };
  for (const Spec& s : specs) {
    SCOPED_TRACE(s.text);
    const Result<Machine> m = parse_machine(s.text);
    EXPECT_EQ(m.ok() ? std::optional(*m) : std::nullopt, s.machine);
    EXPECT_EQ(why(m), s.error);
  }
}

// The spacing is 8 microseconds in whole cycles, rounded up; a display frame's cycles less the entry latency and
// the player's turnaround (522 cycles, 585 with one wait a fetch) bound the frames that play with the display on.
// Where the chip's line is given, a frame is its lines of that many cycles; where it is not, the shorter of clock
// / rate and its lines of the chip's own line (228 cycles at 3.58 MHz), but on the first target. Fast writes end 8
// cycles before the first drawn line on every machine but the first target.
TEST(Machine, DerivedFigures) {
  const struct {
    const char* description;
    int spacing, frame, t_fast, t_safe, t_scan, blank_from;
  } cases[] = {
      {"4mhz-50hz", 32, 80000, 30769, 47179, 256, 65535},
      {"data=16,control=17", 32, 80000, 30769, 47179, 256, 65535},
      {"latency=130", 32, 80000, 30769, 47179, 256, 65535},
      {"lines=313", 32, 79502, 30480 - 8, 46736, 254, 65535},
      {"3.58mhz-60hz", 29, 59659, 15939 - 8, 30512, 227, 59051},
      {"3.58mhz-50hz", 29, 71136, 27360 - 8, 41952, 228, 65535},
      {"3.58mhz-60hz-m1", 29, 59736, 15960 - 8, 30552, 228, 59055},
      {"3.58mhz-50hz-m1", 29, 71364, 27588 - 8, 42180, 228, 65535},
      {"msx1-ntsc", 29, 59736, 15960 - 8, 30552, 228, 59055},
      {"msx1-pal", 29, 71364, 27588 - 8, 42180, 228, 65535},
      {"sg1000", 29, 59736, 15960 - 8, 30552, 228, 59055},
      // Clock and rate alone would make the frame 71,590 cycles and put the first drawn line at 27,674.
      {"3.58mhz-50hz-m1,line=0", 29, 71364, 27588 - 8, 42180, 228, 65535},
      {"clock=3579545,rate=50,lines=313,m1=1,data=152,control=153,free=121", 29, 71364, 27588 - 8, 42180, 228, 65535},
      {"data=16,control=17,clock=3000000,rate=60,lines=262,free=70,latency=0", 24, 50000, 13358 - 8, 25572, 190, 49478},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const Result<Machine> m = parse_machine(c.description);
    ASSERT_TRUE(m.ok()) << m.message();
    EXPECT_EQ(m->write_spacing(), c.spacing);
    EXPECT_EQ(m->frame_cycles(), c.frame);
    EXPECT_EQ(m->timings().t_fast, c.t_fast);
    EXPECT_EQ(m->timings().t_safe, c.t_safe);
    EXPECT_EQ(m->timings().t_scan, c.t_scan);
    EXPECT_EQ(m->blank_from(), c.blank_from);
  }
}

// A description reads back as the machine it describes: a preset by its name, the machine-named one where two
// share a machine, anything else by every key, latency included, since parse_machine would otherwise put the
// player's in.
TEST(MachineDescription, ReadsBackAsTheMachine) {
  const struct {
    const char* given;
    const char* description;
    std::optional<std::string_view> system;
  } cases[] = {
      {"4mhz-50hz", "4mhz-50hz", std::nullopt},
      {"3.58mhz-60hz", "3.58mhz-60hz", std::nullopt},
      {"3.58mhz-50hz", "3.58mhz-50hz", std::nullopt},
      {"3.58mhz-60hz-m1", "msx1-ntsc", "msx"},
      {"3.58mhz-50hz-m1", "msx1-pal", "msx"},
      {"msx1-ntsc", "msx1-ntsc", "msx"},
      {"msx1-pal", "msx1-pal", "msx"},
      {"sg1000", "sg1000", "sg1000"},
      {"sg1000,latency=120", "data=190,control=191,clock=3579545,rate=60,lines=262,free=70,latency=120,m1=1,line=228",
       std::nullopt},
      {"msx1-ntsc,data=190,control=191", "sg1000", "sg1000"},
      {"data=16,control=17,clock=3000000,rate=60,lines=262,free=70,latency=0",
       "data=16,control=17,clock=3000000,rate=60,lines=262,free=70,latency=0,m1=0,line=0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const Result<Machine> m = parse_machine(c.given);
    ASSERT_TRUE(m.ok()) << m.message();
    EXPECT_EQ(machine_description(*m), c.description);
    EXPECT_EQ(machine_system(*m), c.system);
    const Result<Machine> back = parse_machine(machine_description(*m));
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(*back, *m);
  }
}

TEST(Machine, PlayerLatencyFollowsTheWaits) {
  EXPECT_EQ(default_machine.player_latency(), 86);
  EXPECT_EQ(default_machine.player_soonest_entry(), 83);
  EXPECT_EQ(machine_presets[3].machine.player_latency(), 96);
  EXPECT_EQ(machine_presets[3].machine.player_soonest_entry(), 92);
  EXPECT_EQ(machine_presets[3].machine.frame_cycles(), 59736);
  EXPECT_EQ(machine_presets[4].machine.frame_cycles(), 71364);
}

TEST(Machine, WarnsOfLatenciesBelowThePlayers) {
  EXPECT_EQ(latency_warning(default_machine), std::nullopt);
  EXPECT_EQ(latency_warning(Machine{.entry_latency = 85}),
            "frames compiled for code entered 85 cycles after the frame interrupt can crowd the chip when the "
            "player plays them: it enters them 83 to 86 cycles after it on this machine");
  EXPECT_NE(latency_warning(Machine{.entry_latency = 95, .m1_wait = 1}), std::nullopt);
  EXPECT_EQ(latency_warning(Machine{.entry_latency = 96, .m1_wait = 1}), std::nullopt);
}

std::string source_file(const std::string& path) {
  std::ifstream in(test_paths::data_dir() + "/../" + path);
  return {std::istreambuf_iterator<char>(in), {}};
}
std::string without_commas(std::string s) {
  std::erase(s, ',');
  return s;
}

// The machines page's table of presets, and the blank limits that the example program's notes and the openMSX
// script give for a preset, say what the machines work out.
TEST(Machine, TheDocumentedFiguresAreTheMachines) {
  const std::string page = source_file("docs/machines.md");
  ASSERT_FALSE(page.empty());
  for (const MachinePreset& p : machine_presets) {
    SCOPED_TRACE(p.name);
    const Machine& m = p.machine;
    const std::size_t at = page.find("| `" + std::string(p.name) + "`");
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> cells;
    std::istringstream row(page.substr(at + 1, page.find('\n', at) - at - 1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(without_commas(cell));
    ASSERT_EQ(cells.size(), 12u);
    const VdpTimings t = m.timings();
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string at -O2.
    const auto cell = [](std::initializer_list<long> figures) {
      std::string text = " ";
      for (const long f : figures) text.append(std::to_string(f)).append(" ");
      return text;
    };
    EXPECT_EQ(cells[8], cell({m.write_spacing()}));
    EXPECT_EQ(cells[9], cell({t.t_fast, t.t_safe, t.t_scan}));
    EXPECT_EQ(cells[10], cell({m.entry_latency}));
    EXPECT_EQ(cells[11], cell({m.blank_from()}));
  }
  for (const char* file : {"player/host.asm", "scripts/openmsx-play", "docs/machines.md"}) {
    SCOPED_TRACE(file);
    const std::string text = source_file(file);
    ASSERT_FALSE(text.empty());
    int examples = 0;
    for (const MachinePreset& p : machine_presets) {
      const std::string tail = " for " + std::string(p.name);
      for (std::size_t at = text.find(tail); at != std::string::npos; at = text.find(tail, at + 1)) {
        const char after = text[at + tail.size()];
        std::size_t digits = at;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
        if (after == '-' || digits == at) continue;
        ++examples;
        EXPECT_EQ(std::stoi(text.substr(digits, at - digits)), p.machine.blank_from()) << p.name;
      }
    }
    if (std::string(file) != "docs/machines.md") {
      EXPECT_GT(examples, 0);
    }
  }
}
}  // namespace
