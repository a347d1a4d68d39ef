// SG-1000 images booted in MAME's sg1000 from the file alone, nothing written into their memory: the VRAM once the
// image holds its last picture is the one velmora-check ends with, playing the stream and playing the image.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/paths.h"
#include "support/run.h"
#include "support/runner_line.h"

namespace {
// As the run stops (-seconds_to_run), writes the VRAM to VELMORA_VRAM and says so.
constexpr const char* dump_lua = R"(emu.register_stop(function()
  local f = io.open(os.getenv("VELMORA_VRAM"), "wb")
  f:write(manager.machine.devices[":tms9918a"].spaces["vram"]:read_range(0, 0x3fff, 8))
  f:close()
  print("vram=written")
end)
)";
// MAME 0.251 as Debian ships it now and then crashes in its teardown once a script has run (with any script, a
// print alone): after the script's word, that crash is MAME's own and not the image's.
constexpr int segmentation_fault_status = 128 + 11;

struct Case {
  const char* name;
  const char* keys;
  int frames;
};
const Case cases[] = {{"ride_G", "G", 25}, {"ride_cG", "cG", 10}};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MameCart : public testing::TestWithParam<Case> {};

TEST_P(MameCart, BootsTheSg1000ImageAndEndsWithTheCheckersVram) {
  const Case& c = GetParam();
  if (run_program("/bin/sh", {"-c", "test -x /usr/games/mame"}).status != 0) {
    GTEST_SKIP() << "MAME is missing (scripts/install-deps --mame)";
  }
  TempDir dir;
  const std::string d = dir.path(), stream = d + "/stream.vdp", image = d + "/image.sg";
  ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", c.keys, "--frames",
                                                    std::to_string(c.frames), "--machine", "sg1000", "--fit",
                                                    "--record", stream})
                .status,
            0);
  const RunResult packed = run_program(test_paths::velmora_cart_bin(), {stream, "-o", image});
  ASSERT_EQ(packed.status, 0) << packed.err;
  for (const std::string& input : {stream, image}) {
    const RunResult checked =
        run_program(test_paths::velmora_check_bin(), {input, "--player", "--fit", "--vram-out", input + ".vram"});
    ASSERT_EQ(checked.status, 0) << checked.err;
  }
  std::ofstream(d + "/dump.lua") << dump_lua;
  // The start-up's vdp_init takes about 11 display frames, the first frame 2; the rest hold the last picture.
  const int seconds = (c.frames + 100) / 60 + 2;
  const RunResult played = run_program(
      "/bin/sh", {"-c",
                  "cd \"$0\" && env HOME=\"$0\" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VELMORA_VRAM=mame.vram "
                  "timeout -k 5 120 /usr/games/mame sg1000 -noreadconfig -video none -sound none -nothrottle "
                  "-skip_gameinfo -seconds_to_run " + std::to_string(seconds) +
                      " -cart \"$0/image.sg\" -autoboot_script dump.lua </dev/null 2>/dev/null",
                  d});
  ASSERT_NE(played.out.find("vram=written"), std::string::npos) << played.status;
  EXPECT_TRUE(played.status == 0 || played.status == segmentation_fault_status) << played.status;
  const std::string ours = read_file(stream + ".vram");
  ASSERT_EQ(ours.size(), std::size_t{16384});
  EXPECT_TRUE(read_file(image + ".vram") == ours);
  EXPECT_TRUE(read_file(d + "/mame.vram") == ours);
}

INSTANTIATE_TEST_SUITE_P(Images, MameCart, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
}  // namespace
