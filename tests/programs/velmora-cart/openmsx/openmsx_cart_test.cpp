// Cartridge images booted in openMSX from the file alone (its C-BIOS machines and its SG-1000), nothing written
// into their memory: every frame plays, the VDP drops no VRAM access, and the VRAM after the last frame is the one
// velmora-check's player ends the stream with; a looping image shows the same pictures on every pass.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cart/cart_image.h"
#include "support/clips.h"
#include "support/paths.h"
#include "support/run.h"
#include "support/runner_line.h"

namespace {
struct Case {
  const char* name;
  const char* machine;    // as --machine
  const char* source;     // velmora's --keys, or "clip": the generated clip through velmora-encode
  int frames;             // of a ride
  const char* mapper;     // velmora-cart's --mapper, or "" for its own choice
  bool loop = false;
};
const Case cases[] = {
    {"clip_ntsc_ascii8", "msx1-ntsc", "clip", 0, "ascii8"},
    {"clip_ntsc_ascii16", "msx1-ntsc", "clip", 0, "ascii16"},
    {"clip_pal_ascii8", "msx1-pal", "clip", 0, "ascii8"},
    {"clip_pal_ascii16", "msx1-pal", "clip", 0, "ascii16"},
    {"ride_G_ntsc", "msx1-ntsc", "G", 300, ""},
    {"ride_cG_ntsc", "msx1-ntsc", "cG", 300, ""},
    {"ride_G_pal", "msx1-pal", "G", 300, ""},
    {"ride_cG_pal", "msx1-pal", "cG", 300, ""},
    {"ride_G_ntsc_ascii16", "msx1-ntsc", "G", 300, "ascii16"},
    {"ride_cG_ntsc_ascii16", "msx1-ntsc", "cG", 300, "ascii16"},
    {"ride_G_pal_ascii16", "msx1-pal", "G", 300, "ascii16"},
    {"ride_cG_pal_ascii16", "msx1-pal", "cG", 300, "ascii16"},
    {"ride_G_ntsc_looping", "msx1-ntsc", "G", 60, "", true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Boots image in openMSX for passes passes: each plays frames frames, no VRAM access is dropped and the VRAM at
// the end of every pass is the checker's (the file check_vram). Skips when openMSX is missing.
void expect_openmsx_plays(const std::string& image, const std::string& dir, long frames, int passes,
                          const std::string& check_vram) {
  const std::string out = dir + "/openmsx.bin";
  const RunResult played = run_program(test_paths::scripts_dir() + "/openmsx-cart",
                                       {image, "--vram-out", out, "--passes", std::to_string(passes)});
  if (played.status == 77) GTEST_SKIP() << played.err;
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(summary_value(played.out, "frames"), frames * passes) << played.out;
  EXPECT_EQ(summary_value(played.out, "dropped"), 0) << played.out;
  const std::string ours = read_file(check_vram);
  ASSERT_EQ(ours.size(), std::size_t{16384});
  for (int p = 1; p <= passes; ++p) {
    // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on a literal plus a temporary string.
    std::string name = out;
    if (p > 1) name.append(".").append(std::to_string(p));
    EXPECT_TRUE(read_file(name) == ours) << "pass " << p;
  }
}

// Packs the frames of stream into image as if they were compiled for machine, which velmora-cart would refuse:
// whether it could.
testing::AssertionResult pack_as(const std::string& stream, const std::string& machine, bool loop,
                                 const std::string& image) {
  const std::string bytes = read_file(stream);
  Result<CartStream> frames = read_cart_stream({reinterpret_cast<const Byte*>(bytes.data()), bytes.size()});
  if (!frames.ok()) return testing::AssertionFailure() << frames.message();
  frames->machine = parse_machine(machine).value();
  const Result<std::vector<Byte>> packed = pack_cartridge(*frames, {.loop = loop});
  if (!packed.ok()) return testing::AssertionFailure() << packed.message();
  std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(packed->data()),
                                               static_cast<std::streamsize>(packed->size()));
  return testing::AssertionSuccess();
}

class OpenMsxCart : public testing::TestWithParam<Case> {
 protected:
  // Ten seconds of a moving test picture, made once.
  static void SetUpTestSuite() {
    clips_ = std::make_unique<TempDir>();
    ASSERT_TRUE(make_clip("testsrc2=s=320x240:r=30", 10, clips_->path() + "/clip.mp4"));
  }
  static void TearDownTestSuite() { clips_.reset(); }
  static std::unique_ptr<TempDir> clips_;

  TempDir dir;
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
};
std::unique_ptr<TempDir> OpenMsxCart::clips_;

TEST_P(OpenMsxCart, BootsFromTheFileAndEndsWithTheCheckersVram) {
  const Case& c = GetParam();
  const std::string stream = path("stream.vdp"), image = path("image.rom");
  const RunResult made =
      std::string(c.source) == "clip"
          ? run_program(test_paths::velmora_encode_bin(),
                        {clips_->path() + "/clip.mp4", "-o", stream, "--machine", c.machine, "--quiet"})
          : run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", c.source, "--frames",
                                                    std::to_string(c.frames), "--machine", c.machine, "--fit",
                                                    "--record", stream});
  ASSERT_EQ(made.status, 0) << made.err;
  std::vector<std::string> pack{stream, "-o", image};
  if (*c.mapper) pack.insert(pack.end(), {"--mapper", c.mapper});
  if (c.loop) pack.push_back("--loop");
  const RunResult packed = run_program(test_paths::velmora_cart_bin(), pack);
  ASSERT_EQ(packed.status, 0) << packed.err;
  const RunResult checked = run_program(test_paths::velmora_check_bin(),
                                        {stream, "--player", "--fit", "--display-on", "--vram-out", path("check.bin")});
  ASSERT_EQ(checked.status, 0) << checked.err;
  const long frames = summary_value(checked.out.substr(checked.out.rfind("frames=")), "frames");

  expect_openmsx_plays(image, dir.path(), frames, c.loop ? 2 : 1, path("check.bin"));
}

// The witness sees faults: frames compiled for a Z80 that waits on no fetch, packed as if for msx1-ntsc, run their
// back-to-back writes on into the drawn lines, and openMSX drops some.
TEST(OpenMsxCartWitness, DropsTheWritesOfFramesCompiledForAnotherMachine) {
  TempDir dir;
  const std::string stream = dir.path() + "/stream.vdp", image = dir.path() + "/image.rom";
  ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "cG", "--frames", "100",
                                                    "--machine", "3.58mhz-60hz,data=152,control=153", "--record",
                                                    stream})
                .status,
            0);
  ASSERT_TRUE(pack_as(stream, "msx1-ntsc", false, image));
  const RunResult played =
      run_program(test_paths::scripts_dir() + "/openmsx-cart", {image, "--vram-out", dir.path() + "/openmsx.bin"});
  if (played.status == 77) GTEST_SKIP() << played.err;
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_GT(summary_value(played.out, "dropped"), 0) << played.out;
}

// openMSX's Sega_SG-1000 waits on every opcode fetch as an MSX does, which the machine does not (MAME's tests boot
// the sg1000 images themselves): frames compiled for that wait, packed as an SG-1000 image, check the image's
// start-up, host and player there, looping, with every access kept and the checker's VRAM on both passes.
TEST(OpenMsxCartSg1000, AnImageOfFramesTimedAsOpenMsxRunsThemBootsAndLoops) {
  TempDir dir;
  const std::string stream = dir.path() + "/stream.vdp", image = dir.path() + "/image.rom";
  const std::string as_openmsx = "sg1000,m1=1";
  ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "G", "--frames", "20",
                                                    "--machine", as_openmsx, "--fit", "--record", stream})
                .status,
            0);
  ASSERT_TRUE(pack_as(stream, "sg1000", true, image));
  const RunResult checked = run_program(test_paths::velmora_check_bin(),
                                        {stream, "--player", "--fit", "--vram-out", dir.path() + "/check.bin"});
  ASSERT_EQ(checked.status, 0) << checked.err;
  expect_openmsx_plays(image, dir.path(), 20, 2, dir.path() + "/check.bin");
}

// Nearly all an ASCII16 image holds: a cab ride of 1,260 frames with --fit, about 3.9 MB, packs into the largest
// image, plays in the checker's player with no write crowded and the picture it compiled, and in openMSX with
// every frame played, no access dropped and the checker's VRAM at the end.
TEST(OpenMsxCartLarge, AStreamOfNearlyFourMegabytesPlaysFromAnAscii16Image) {
  TempDir dir;
  const std::string stream = dir.path() + "/stream.vdp", image = dir.path() + "/image.rom";
  ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "cG", "--frames", "1260",
                                                    "--machine", "msx1-ntsc", "--fit", "--record", stream})
                .status,
            0);
  ASSERT_GT(read_file(stream).size(), std::size_t{3900000});
  const RunResult packed = run_program(test_paths::velmora_cart_bin(), {stream, "-o", image});
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(packed.out, image + ": msx ASCII16 4,194,304 bytes, 1,260 frames, 21.0 s at 60 Hz\n");
  const RunResult from_image = run_program(test_paths::velmora_check_bin(), {image, "--player"});
  ASSERT_EQ(from_image.status, 0) << from_image.err;
  const std::string summary = from_image.out.substr(from_image.out.rfind("frames="));
  EXPECT_EQ(summary_value(summary, "frames"), 1260) << summary;
  EXPECT_EQ(summary_value(summary, "crowded"), 0) << summary;
  EXPECT_NE(summary.find(" picture=same"), std::string::npos) << summary;
  const RunResult checked = run_program(test_paths::velmora_check_bin(),
                                        {stream, "--player", "--fit", "--display-on", "--vram-out",
                                         dir.path() + "/check.bin"});
  ASSERT_EQ(checked.status, 0) << checked.err;
  expect_openmsx_plays(image, dir.path(), 1260, 1, dir.path() + "/check.bin");
}

INSTANTIATE_TEST_SUITE_P(Images, OpenMsxCart, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
}  // namespace
