// The MSX start-up on other slot layouts than the stock C-BIOS machine's (RAM in an expanded slot, the cartridge in
// an expanded slot beside the RAM) finds RAM for page 0 and the cartridge's slot for page 2, and plays the image;
// on a machine without RAM in page 0 it gives the slots back and the BIOS goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/paths.h"
#include "support/run.h"
#include "support/runner_line.h"

namespace {
constexpr const char* stock = "/usr/share/openmsx/machines/C-BIOS_MSX1_JP.xml";
// Searched for as plain text, so indentation and blank lines must match the machine file exactly;
// otherwise the tests skip.
constexpr const char* stock_slots = R"(    <primary external="true" slot="1"/>

    <primary external="true" slot="2"/>

    <primary slot="3">
      <RAM id="Main RAM">
        <mem base="0x0000" size="0x10000"/>
      </RAM>
    </primary>
)";

struct Layout {
  // Becomes part of the test's name and of the machine file's name, so it keeps to letters, digits
  // and underscores.
  const char* name;
  const char* slots;
  // Whether the start-up can find RAM for page 0, which chooses the results the test expects.
  bool plays;
};
// Pages are 16 KB each. In the last layout, RAM from 0x8000 with size 0x8000 ends at 0xffff, so it
// fills pages 2 and 3 and leaves page 0, 0x0000 to 0x3fff, without any.
const Layout layouts[] = {
    {"ram_in_3_2", R"(<primary external="true" slot="1"/>
<primary external="true" slot="2"/>
<primary slot="3">
  <secondary slot="0"/>
  <secondary slot="2"><RAM id="Main RAM"><mem base="0x0000" size="0x10000"/></RAM></secondary>
</primary>
)", true},
    {"cartridge_in_3_1_beside_ram_in_3_0", R"(<primary slot="3">
  <secondary slot="0"><RAM id="Main RAM"><mem base="0x0000" size="0x10000"/></RAM></secondary>
  <secondary external="true" slot="1"/>
</primary>
)", true},
    {"ram_in_pages_2_and_3_only", R"(<primary external="true" slot="1"/>
<primary external="true" slot="2"/>
<primary slot="3"><RAM id="Main RAM"><mem base="0x8000" size="0x8000"/></RAM></primary>
)", false},
};

class OpenMsxSlots : public testing::TestWithParam<Layout> {};

TEST_P(OpenMsxSlots, TheStartUpFindsRamAndItsOwnSlotOrLeavesTheMachineAsItWas) {
  const Layout& layout = GetParam();
  const std::string machine = read_file(stock);
  const std::size_t at = machine.find(stock_slots);
  if (at == std::string::npos) GTEST_SKIP() << "no C-BIOS_MSX1_JP machine of the known layout";
  TempDir dir;
  const std::string d = dir.path(), xml = d + "/velmora_" + layout.name + ".xml";
  // Only the slot block is exchanged; the text before and after it stays the stock machine's, so
  // the layouts differ in nothing else.
  std::ofstream(xml) << machine.substr(0, at) + layout.slots + machine.substr(at + std::string(stock_slots).size());
  // The last argument, d, is the directory the program runs in, so the relative names here and in
  // the next two runs meet in the same place.
  ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "G", "--frames", "30",
                                                    "--machine", "msx1-ntsc", "--fit", "--record", "ride.vdp"},
                        d)
                .status,
            0);
  ASSERT_EQ(run_program(test_paths::velmora_cart_bin(), {"ride.vdp", "-o", "ride.rom"}, d).status, 0);
  const RunResult checked = run_program(
      test_paths::velmora_check_bin(), {"ride.vdp", "--player", "--fit", "--display-on", "--vram-out", "check.bin"},
      d);
  ASSERT_EQ(checked.status, 0) << checked.err;
  const RunResult played = run_program(test_paths::scripts_dir() + "/openmsx-cart",
                                       {d + "/ride.rom", "--vram-out", d + "/openmsx.bin", "--machine-file", xml});
  // Status 77 means skip and must be handled before the branches, as the layout that does not play
  // expects a failing status itself.
  if (played.status == 77) GTEST_SKIP() << played.err;
  if (layout.plays) {
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(summary_value(played.out, "frames"), 30) << played.out;
    EXPECT_EQ(summary_value(played.out, "dropped"), 0) << played.out;
    // Comparing inside EXPECT_TRUE keeps the binary VRAM contents out of a failure's output.
    EXPECT_TRUE(read_file(d + "/openmsx.bin") == read_file(d + "/check.bin"));
  } else {
    // Nothing played, and page 0 is the BIOS's slot 0 again.
    EXPECT_EQ(played.status, 1);
    EXPECT_NE(played.err.find("the image played 0 frames of 30"), std::string::npos) << played.err;
    const std::size_t slots = played.err.find("slots=");
    // Has to stop the test here: npos + 6 would wrap round to 5 and the next line would parse
    // unrelated text.
    ASSERT_NE(slots, std::string::npos) << played.err;
    // Skips the six characters of "slots=" and reads two hex digits, whose lowest two bits are
    // page 0's primary slot. For example, f0 gives 0 and passes, while f3 gives 3 and fails.
    EXPECT_EQ(std::stoi(played.err.substr(slots + 6, 2), nullptr, 16) & 3, 0) << played.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, OpenMsxSlots, testing::ValuesIn(layouts),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });
}  // namespace
