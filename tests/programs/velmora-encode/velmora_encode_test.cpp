#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/clips.h"
#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
namespace fs = std::filesystem;

RunResult encode(const std::vector<std::string>& args, const std::string& dir = {}) {
  return run_program(test_paths::velmora_encode_bin(), args, dir);
}
RunResult check(const std::vector<std::string>& args) { return run_program(test_paths::velmora_check_bin(), args); }

// A figure of velmora-check's summary line, the last, such as "blank=0": its value.
std::string figure(const std::string& out, const std::string& name) {
  std::string line(1, ' ');
  line.append(out, out.rfind('\n', out.size() - 2) + 1);
  const std::size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return "missing";
  const std::size_t from = at + name.size() + 2;
  return line.substr(from, line.find_first_of(" \n", from) - from);
}

// Clips made once for every test here: small, so that the tests stay quick.
class Encode : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    ASSERT_TRUE(make_clip("testsrc2=s=320x240:r=30", 1, path("still.png")));
    ASSERT_TRUE(make_clip(hard_cut_graph("320x240", 1), 1, path("cut.mp4")));
    fs::create_directory(path("pictures"));
    ASSERT_TRUE(make_clip("testsrc2=s=160x120:r=25", 0.12, path("pictures/%05d.png")));
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static std::string path(const std::string& name) { return dir_->path() + "/" + name; }

  static std::unique_ptr<TempDir> dir_;
};
std::unique_ptr<TempDir> Encode::dir_;

// A still picture converted and played by the player with the display on shows exactly its conversion, for
// every method, and every frame keeps --fit's rules.
TEST_F(Encode, AStillPicturePlaysAsItsConversionForEveryMethod) {
  for (const std::string method : {"baseline", "nearest", "blended", "ordered", "diffusion", "perceived"}) {
    const std::string stream = path("still-" + method + ".vdp"), converted = path("still-" + method + ".png");
    const std::string played = path("played-" + method + ".png");
    const RunResult made =
        encode({path("still.png"), "-o", stream, "--method", method, "--frames", "10", "--png", converted});
    ASSERT_EQ(made.status, 0) << made.err;
    const RunResult shown = check({stream, "--player", "--fit", "--display-on", "--png", played});
    EXPECT_EQ(shown.status, 0) << method << ": " << shown.err;
    const auto a = read_png(converted), b = read_png(played);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width, 192);
    EXPECT_EQ(a->indices, b->indices) << method;
  }
}

// A clip with a hard cut, on the default machine and a 60 Hz one that waits on fetches: every frame fits its
// display frame, none blank, late or crowded; the screen ends on the last frame's conversion.
TEST_F(Encode, AClipWithACutPlaysWithTheDisplayOnAndEndsOnItsLastPicture) {
  for (const std::string machine : {"4mhz-50hz", "3.58mhz-60hz-m1"}) {
    const std::string stream = path("cut-" + machine + ".vdp"), exact = path("cut-exact-" + machine + ".vdp");
    const RunResult made = encode({path("cut.mp4"), "-o", stream, "--machine", machine, "--exact", exact, "--png",
                                   path("cut-last.png"), "--quiet"});
    ASSERT_EQ(made.status, 0) << made.err;
    // One second of source at the machine's rate.
    const std::string frames = machine == "4mhz-50hz" ? "50" : "60";
    EXPECT_NE(made.err.find("velmora-encode: " + frames + " frames"), std::string::npos) << made.err;
    const RunResult shown = check({stream, "--player", "--fit", "--display-on", "--machine", machine, "--exact",
                                   exact, "--png", path("cut-played.png")});
    EXPECT_EQ(shown.status, 0) << machine << ": " << shown.err;
    for (const char* name : {"blank", "overruns", "crowded", "late"}) EXPECT_EQ(figure(shown.out, name), "0") << name;
    EXPECT_EQ(figure(shown.out, "frames"), frames);
    EXPECT_NE(figure(shown.out, "behind"), "missing");
    const auto a = read_png(path("cut-last.png")), b = read_png(path("cut-played.png"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->indices, b->indices) << machine;
  }
}

// Numbered pictures come --picture-rate a second: 3 pictures at 25 a second make 6 display frames at 50 Hz.
TEST_F(Encode, NumberedPicturesComeAtTheirRate) {
  const RunResult made = encode({path("pictures/%05d.png"), "-o", path("pictures.vdp"), "--measure"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("velmora-encode: 6 frames"), std::string::npos) << made.err;
  EXPECT_TRUE(made.out.starts_with("ssim=")) << made.out;
  EXPECT_EQ(check({path("pictures.vdp"), "--player", "--fit", "--display-on"}).status, 0);
}

// Stopped by a signal, it writes the frames made so far as a whole stream and exits as the signal's status.
TEST_F(Encode, ASignalStopsItAndWhatWasMadeIsWritten) {
  const RunResult r = run_program_interrupted(
      test_paths::velmora_encode_bin(),
      {path("still.png"), "-o", "-", "--frames", "1000000", "--png", path("stopped.png")}, SIGINT,
      [](const std::string& out) { return !out.empty(); });
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_NE(r.err.find("velmora-encode: stopped by SIGINT: "), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(path("stopped.png")));
  std::ofstream(path("stopped.vdp"), std::ios::binary) << r.out;
  EXPECT_EQ(check({path("stopped.vdp"), "--stream"}).status, 0);
}

// Bad usage and unreadable inputs: one line on standard error, status 2, nothing written.
TEST_F(Encode, ErrorsSayOneLineAndExitWithStatus2) {
  std::ofstream(path("text.txt")) << "not a video\n";
  const std::string out = path("never.vdp");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {path("still.png")},
      {path("missing.mp4"), "-o", out},
      {path("text.txt"), "-o", out},
      {path("still.png"), "-o", out, "--method", "best"},
      {path("still.png"), "-o", out, "--frames", "0"},
      {path("still.png"), "-o", out, "--frames", "5", "--seconds", "1"},
      {path("still.png"), "-o", out, "--start", "1.x"},
      {path("still.png"), "-o", out, "--stability", "1001"},
      {path("still.png"), "-o", out, "--machine", "2mhz"},
      {path("still.png"), "-o", out, "--colour"},
      {path("still.png"), "-o", out, "-o", out},
      {path("still.png"), "-o", path("still.png")},
      {path("still.png"), path("cut.mp4"), "-o", out},
      {path("still.png"), "-o", out, "--start", "5"},
      {path("still.png"), "-o", out, "--cart", "msx", "--machine", "msx1-ntsc"},
      {path("still.png"), "-o", path("never.rom")},
      {path("still.png"), "-o", path("never.rom"), "--cart", "sg1000", "--machine", "msx1-pal"},
  };
  for (const auto& args : cases) {
    const RunResult r = encode(args);
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(r.status, 2) << line << r.err;
    EXPECT_TRUE(r.err.starts_with("velmora-encode: ")) << line << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << r.err;
    EXPECT_FALSE(fs::exists(out)) << line;
    EXPECT_FALSE(fs::exists(path("never.rom"))) << line;
  }
}

// An output named .rom is the cartridge image velmora-cart makes of the stream, and its line says what it holds.
// --cart sg1000 alone compiles for the SG-1000, the one machine of its system.
TEST_F(Encode, AnImageNamedRomIsTheCartridgeOfTheStream) {
  const struct {
    std::string machine, cart, out;
    bool cart_alone;
  } cases[] = {
      {"msx1-pal", "", "pal.rom: msx ASCII8 131,072 bytes, 50 frames, 1.0 s at 50 Hz\n", false},
      {"sg1000", "sg1000", "sg1000.rom: sg1000 32,768 bytes, 8 frames, 0.1 s at 60 Hz\n", false},
      {"sg1000", "sg1000", "sg1000.rom: sg1000 32,768 bytes, 8 frames, 0.1 s at 60 Hz\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine + (c.cart_alone ? " by --cart alone" : ""));
    const std::string name = c.cart.empty() ? "pal" : c.cart;
    std::vector<std::string> args{path("cut.mp4"), "--quiet"};
    if (c.machine == "sg1000") args.insert(args.end(), {"--frames", "8"});
    std::vector<std::string> to_image = args, to_stream = args;
    if (!c.cart_alone) to_image.insert(to_image.end(), {"--machine", c.machine});
    to_stream.insert(to_stream.end(), {"--machine", c.machine});
    to_image.insert(to_image.end(), {"-o", name + ".rom"});
    if (!c.cart.empty()) to_image.insert(to_image.end(), {"--cart", c.cart});
    to_stream.insert(to_stream.end(), {"-o", path(name + ".vdp")});
    const RunResult imaged = encode(to_image, dir_->path());
    ASSERT_EQ(imaged.status, 0) << imaged.err;
    EXPECT_EQ(imaged.out, c.out);
    ASSERT_EQ(encode(to_stream).status, 0);
    const RunResult packed =
        run_program(test_paths::velmora_cart_bin(), {path(name + ".vdp"), "-o", path(name + "-cart.rom")});
    ASSERT_EQ(packed.status, 0) << packed.err;
    std::ifstream a(path(name + ".rom"), std::ios::binary), b(path(name + "-cart.rom"), std::ios::binary);
    const std::string ours{std::istreambuf_iterator<char>(a), {}}, theirs{std::istreambuf_iterator<char>(b), {}};
    EXPECT_FALSE(ours.empty());
    EXPECT_TRUE(ours == theirs);
  }
}

// Frames beyond what any image for the system holds stop the run at once: nothing is written.
TEST_F(Encode, AStreamNoImageCanHoldIsRefusedAsSoonAsItIsTooLarge) {
  const RunResult r = encode({path("cut.mp4"), "-o", path("long.rom"), "--machine", "sg1000", "--quiet"});
  EXPECT_EQ(r.status, 1);
  // Which frame crosses the line depends on the conversion's bytes, not on this rule.
  const std::string before = "velmora-encode: the stream needs more than the 48,360 bytes an sg1000 cartridge holds "
                             "by frame ",
                    after = ": make fewer frames with --seconds or --frames\n";
  ASSERT_TRUE(r.err.starts_with(before) && r.err.ends_with(after)) << r.err;
  const std::string frame = r.err.substr(before.size(), r.err.size() - before.size() - after.size());
  EXPECT_TRUE(!frame.empty() && frame.find_first_not_of("0123456789") == std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(path("long.rom")));
}
}  // namespace
