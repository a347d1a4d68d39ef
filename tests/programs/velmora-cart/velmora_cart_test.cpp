// velmora-cart packs a recorded stream into an image holding the same frames, says what it made in one line, and
// refuses the streams a cartridge can't play, writing nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cart/cart_image.h"
#include "support/paths.h"
#include "support/run.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<Byte>;

// Binary mode keeps every byte as stored. A file that can't be opened gives an empty vector, not
// an error, so callers find out only when they parse or compare the result.
Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs in dir, so the bare names in args resolve there and come back unprefixed in the messages
// the tests compare whole.
RunResult cart(const std::vector<std::string>& args, const std::string& dir) {
  return run_program(test_paths::velmora_cart_bin(), args, dir);
}

// name is relative to dir, where the recorder runs. True only when it exits with status 0, so
// callers assert it before using the stream.
bool record(const std::string& dir, const std::string& name, const std::string& machine, int frames) {
  return run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "G", "--frames",
                                                 std::to_string(frames), "--machine", machine, "--record", name},
                     dir)
             .status == 0;
}

TEST(VelmoraCart, PacksTheStreamsFramesAndSaysWhatItMade) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_TRUE(record(d, "ntsc.vdp", "msx1-ntsc", 30));
  ASSERT_TRUE(record(d, "pal.vdp", "msx1-pal", 30));
  ASSERT_TRUE(record(d, "sg.vdp", "sg1000", 8));
  // The order of args matters: the loop below takes args[0] as the stream and args[2] as the
  // image. The seconds are frames over the machine's rate, to one decimal: 30 / 50 gives 0.6, and
  // 8 / 60 = 0.133 gives 0.1.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"ntsc.vdp", "-o", "a.rom"}, "a.rom: msx ASCII8 65,536 bytes, 30 frames, 0.5 s at 60 Hz\n"},
      {{"pal.vdp", "-o", "b.rom", "--mapper", "ascii16", "--loop"},
       "b.rom: msx ASCII16 65,536 bytes, 30 frames, 0.6 s at 50 Hz, looping\n"},
      {{"sg.vdp", "-o", "c.rom", "--system", "sg1000"}, "c.rom: sg1000 32,768 bytes, 8 frames, 0.1 s at 60 Hz\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const RunResult r = cart(c.args, d);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    const Bytes stream_bytes = read_bytes(d + "/" + c.args[0]), image = read_bytes(d + "/" + c.args[2]);
    const Result<CartStream> stream = read_cart_stream(stream_bytes);
    ASSERT_TRUE(stream.ok());
    // There are two layers to pass: an empty optional and a failed Result must both be ruled out
    // before the double dereference below.
    const std::optional<Result<CartDescriptor>> descriptor = read_cart_descriptor(image);
    ASSERT_TRUE(descriptor && descriptor->ok());
    EXPECT_EQ((*descriptor)->machine, stream->machine);
    std::vector<Bytes> frames;
    // Each record's bytes are copied out, so the frames can be compared with the stream's after
    // the walk has ended.
    ASSERT_TRUE(for_each_cart_record(image, **descriptor, [&](const CartRecord& r) {
                  frames.emplace_back(r.frame.begin(), r.frame.end());
                }).ok());
    // Must stop the test on a mismatch: the loop indexes both lists by the image's count and would
    // run past the end of a shorter stream.
    ASSERT_EQ(frames.size(), stream->frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
      EXPECT_TRUE(std::ranges::equal(frames[k], stream->frames[k])) << "frame " << k + 1;
    }
  }
}

TEST(VelmoraCart, RefusesWhatACartridgeCantPlayWritingNothing) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_TRUE(record_ride(d + "/default.vdp", "G", 3));
  ASSERT_TRUE(record(d, "ntsc.vdp", "msx1-ntsc", 3));
  // A real image, packed here to serve as the input that is a cartridge already.
  ASSERT_EQ(cart({"ntsc.vdp", "-o", "ntsc.rom"}, d).status, 0);
  // A single byte, too short to hold a record's length.
  std::ofstream(d + "/broken.vdp") << "\x09";
  // Status 1 is for a sound stream compiled for the wrong machine, 2 for bad options or input that
  // can't be read. The --mapper case with sg1000 also has the wrong machine, yet expects 2: the
  // clash of options is reported first.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"default.vdp", "-o", "x.rom"}, 1,
       "default.vdp: the stream was compiled for 4mhz-50hz, which is no cartridge system's: give --system msx or "
       "sg1000 and compile it for that machine"},
      {{"default.vdp", "-o", "x.rom", "--system", "msx"}, 1,
       "default.vdp: the stream was compiled for 4mhz-50hz: compile it with --machine msx1-ntsc or msx1-pal"},
      {{"ntsc.vdp", "-o", "x.rom", "--system", "sg1000"}, 1,
       "ntsc.vdp: the stream was compiled for msx1-ntsc: compile it with --machine sg1000"},
      {{"ntsc.vdp", "-o", "x.rom", "--system", "sg1000", "--mapper", "ascii8"}, 2,
       "--mapper is for MSX cartridges; an SG-1000 cartridge has none"},
      {{"ntsc.vdp", "-o", "x.rom", "--mapper", "ascii32"}, 2, "--mapper: \"ascii32\" is neither ascii8 nor ascii16"},
      {{"broken.vdp", "-o", "x.rom"}, 2, "broken.vdp: the stream ends inside a record's length"},
      {{"ntsc.rom", "-o", "x.rom"}, 2,
       "ntsc.rom is a cartridge image already: give velmora-cart the stream it was made from"},
      {{"none.vdp", "-o", "x.rom"}, 2, "can't read none.vdp: No such file or directory"},
      {{"ntsc.vdp", "-o", "ntsc.vdp"}, 2, "-o names the input, ntsc.vdp, which it would replace"},
      {{"ntsc.vdp", "-o", "-"}, 2, "-o can't write to standard output, which carries the summary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult r = cart(c.args, d);
    EXPECT_EQ(r.status, c.status);
    // Comparing the whole of standard error also proves that nothing but this one line was said.
    EXPECT_EQ(r.err, "velmora-cart: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(d + "/x.rom"));
  }
}
// A real ride of more than ASCII16's 4,194,304 bytes less the player's bank: refused, with or without --mapper,
// in one line naming what it needs, before anything is written.
TEST(VelmoraCart, RefusesAStreamLargerThanAscii16HoldsBeforeWritingAnything) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_EQ(run_program(test_paths::velmora_bin(), {"--headless", "--quiet", "--keys", "cG", "--frames", "1400",
                                                    "--machine", "msx1-ntsc", "--fit", "--record", "large.vdp"},
                        d)
                .status,
            0);
  // Guards the premise: if the ride ever recorded smaller, the test would fail here and not at the
  // refusal.
  ASSERT_GT(fs::file_size(d + "/large.vdp"), std::uintmax_t{4194304});
  // The message is split around its number, which depends on the ride's bytes and so isn't fixed
  // here.
  const std::string before = "velmora-cart: large.vdp: the stream needs ",
                    after = " bytes; ASCII16 holds 4,194,304 less the player's bank\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"large.vdp", "-o", "x.rom"},
                                                std::vector<std::string>{"large.vdp", "-o", "x.rom", "--mapper",
                                                                         "ascii16"}}) {
    // The size tells the two runs apart: 3 without --mapper, 5 with it.
    SCOPED_TRACE(args.size());
    const RunResult r = cart(args, d);
    EXPECT_EQ(r.status, 1);
    // Both ends must match before the next line cuts the number out by their lengths.
    ASSERT_TRUE(r.err.starts_with(before) && r.err.ends_with(after)) << r.err;
    std::string digits = r.err.substr(before.size(), r.err.size() - before.size() - after.size());
    std::erase(digits, ',');
    // std::stol throws on text without a number, so only digits may be left once the commas are
    // gone.
    ASSERT_TRUE(!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) << r.err;
    // The limit is 4,194,304 - 16,384 = 4,177,920 bytes, and the need named must be above it.
    EXPECT_GT(std::stol(digits), 4194304 - 16384);
    EXPECT_EQ(r.out, "");
    // Counts the entries of the folder, so a leftover file under any name fails, not just x.rom.
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1) << "only the stream is there";
  }
}
}  // namespace
