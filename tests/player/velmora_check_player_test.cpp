#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "recorder.h"
#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
void write_bytes(const std::string& path, const std::vector<Byte>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct VelmoraCheckPlayer : testing::Test {
  TempDir dir;
  std::string path(const char* name) const { return dir.path() + "/" + name; }
  RunResult check(const std::vector<std::string>& args) { return run_program(test_paths::velmora_check_bin(), args); }
};

TEST_F(VelmoraCheckPlayer, PlaysTheStreamAndWritesTheFinalPicture) {
  std::mt19937 random(7);
  recorder::StreamRecorder stream;
  recorder::Picture picture = recorder::random_picture(random);
  stream.add(picture);
  for (int n = 1; n < 4; ++n) {
    picture = recorder::changed_picture(picture, 20, random);
    stream.add(picture);
  }
  write_bytes(path("ride.vdp"), stream.stream());

  const RunResult r = check({path("ride.vdp"), "--player", "--png", path("final.png")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* line : {"frame=0 ", "frame=3 ", "frames=4 blank=1 overruns=0 "})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  EXPECT_NE(r.out.find(" picture=same\n"), std::string::npos) << r.out;

  const auto png = read_png(path("final.png"));
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, recorder::width);
  ASSERT_EQ(png->height, recorder::height);
  for (int y = 0; y < recorder::height; ++y) {
    for (int x = 0; x < recorder::width; ++x) {
      ASSERT_EQ(png->index(x, y), picture[(recorder::height - 1 - y) * recorder::width + x]) << x << "," << y;
    }
  }
}

TEST_F(VelmoraCheckPlayer, RefusesAStreamWhoseLengthRunsPastItsEnd) {
  const std::vector<Byte> empty_frame = {0x05, 0x00, 0x0A, 0x00, 0xC9};
  std::vector<Byte> stream = recorder::record(empty_frame, 5);
  const std::vector<Byte> cut = recorder::record(empty_frame, 300);
  stream.insert(stream.end(), cut.begin(), cut.end());
  write_bytes(path("cut.vdp"), stream);

  const RunResult r = check({path("cut.vdp"), "--player", "--png", path("final.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmora-check: " + path("cut.vdp") + ": frame 1 of 300 bytes runs past the end of the stream\n");
  EXPECT_EQ(r.out, "") << "nothing is played";
  EXPECT_FALSE(std::filesystem::exists(path("final.png")));
}

TEST_F(VelmoraCheckPlayer, TakesNoVramToStartFrom) {
  const RunResult r = check({path("any.vdp"), "--player", "--vram-in", path("vram.bin")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "velmora-check: --vram-in does not go with --player: the player starts by clearing VRAM");
}
}  // namespace
