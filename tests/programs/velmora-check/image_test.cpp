#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cart/cart_image.h"
#include "support/paths.h"
#include "support/run.h"

namespace {
std::vector<Byte> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<Byte>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string last_line(const std::string& out) {
  const std::size_t end = out.find_last_not_of('\n');
  return out.substr(out.rfind('\n', end) + 1, end - out.rfind('\n', end));
}

// The items of a line but those named.
std::string without(const std::string& line, std::initializer_list<const char*> names) {
  std::istringstream items(line);
  std::string item, kept;
  while (items >> item) {
    if (std::none_of(names.begin(), names.end(), [&](const char* name) { return item.starts_with(name); })) {
      kept += item + " ";
    }
  }
  return kept;
}

// The summary without start=, stack= and latency=: an image's start-up copies its host and player to RAM and keeps
// its own stack, and its host's wait puts the entries a cycle or two apart from the example program's.
std::string frames_summary(const std::string& out) {
  return without(last_line(out), {"start=", "stack=", "latency="});
}

// The frame= lines without entered= and done=, which move by a few cycles with where the interrupt finds the
// host's wait, and the display= lines.
std::vector<std::string> played_lines(const std::string& out) {
  std::istringstream lines(out);
  std::vector<std::string> played;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("display=")) played.push_back(line);
    if (line.starts_with("frame=")) played.push_back(without(line, {"entered=", "done="}));
  }
  return played;
}

struct ImageCase {
  const char* name;
  const char* machine;
  CartSystem system;
  CartMapper mapper;
  int frames;
};

struct VelmoraCheckImage : testing::Test {
  TempDir dir;
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
  RunResult check(const std::vector<std::string>& args) { return run_program(test_paths::velmora_check_bin(), args); }

  // A short ride recorded for the machine as name.vdp, packed as name.rom.
  void make_image(const std::string& name, const char* machine, int frames, const CartRequest& request) {
    const RunResult ride = run_program(test_paths::velmora_bin(), {"--headless", "--keys", "G", "--frames",
                                                                   std::to_string(frames), "--machine", machine,
                                                                   "--record", path(name + ".vdp")});
    ASSERT_EQ(ride.status, 0) << ride.err;
    const std::vector<Byte> stream = read_bytes(path(name + ".vdp"));
    const Result<CartStream> frames_of = read_cart_stream(stream);
    ASSERT_TRUE(frames_of.ok()) << frames_of.message();
    const Result<std::vector<Byte>> image = pack_cartridge(*frames_of, request);
    ASSERT_TRUE(image.ok()) << image.message();
    write_bytes(path(name + ".rom"), *image);
  }
};

// The image runs itself, start-up and mapper included, and plays every frame as the stream plays through the
// example program: the same frames, the same screens, the same video memory at the end.
TEST_F(VelmoraCheckImage, PlaysAsItsStreamPlays) {
  const ImageCase cases[] = {
      {"msx ascii8", "msx1-ntsc", CartSystem::msx, CartMapper::ascii8, 40},
      {"msx ascii16", "msx1-pal", CartSystem::msx, CartMapper::ascii16, 40},
      {"sg1000", "sg1000", CartSystem::sg1000, CartMapper::none, 8},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(make_image("ride", c.machine, c.frames, {c.system, c.mapper, false}));
    const RunResult stream = check({path("ride.vdp"), "--player", "--vram-out", path("stream.bin")});
    const RunResult image = check({path("ride.rom"), "--player", "--vram-out", path("image.bin")});
    EXPECT_EQ(stream.status, 0) << stream.err;
    EXPECT_EQ(image.status, 0) << image.err;
    EXPECT_EQ(image.err, "");
    EXPECT_NE(frames_summary(image.out).find("crowded=0 "), std::string::npos) << image.out;
    EXPECT_EQ(frames_summary(image.out), frames_summary(stream.out));
    EXPECT_EQ(played_lines(image.out), played_lines(stream.out));
    EXPECT_EQ(read_bytes(path("image.bin")), read_bytes(path("stream.bin")));
  }
}

// A looping image starts again after its last frame; its descriptor must say what its host does.
TEST_F(VelmoraCheckImage, ALoopingImageComesBackToItsFirstFrameAndADescriptorMustSayWhetherItLoops) {
  const int loop_byte = cart_descriptor_msx + 10;
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "not looping");
    ASSERT_NO_FATAL_FAILURE(make_image("ride", "msx1-ntsc", 6, {CartSystem::msx, CartMapper::ascii8, loop}));
    const RunResult r = check({path("ride.rom"), "--player"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(last_line(r.out).find("frames=6 "), std::string::npos) << r.out;

    std::vector<Byte> told_otherwise = read_bytes(path("ride.rom"));
    told_otherwise[loop_byte] = !loop;
    write_bytes(path("other.rom"), told_otherwise);
    const RunResult other = check({path("other.rom"), "--player"});
    EXPECT_EQ(other.status, 1);
    const std::string why = loop ? "the image does not stop after its last frame"
                                 : "the image loops, but the host did not come to next_record (0049h) within "
                                   "4000000 cycles";
    EXPECT_EQ(other.err, "velmora-check: " + path("other.rom") + ": " + why + "\n");
  }
}

struct Damage {
  const char* name;
  int at;  // offset in the image
  std::vector<Byte> bytes;
  const char* message_start;
};

// A damaged image fails with one line, whatever is damaged.
TEST_F(VelmoraCheckImage, ADamagedImageFailsWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(make_image("ride", "msx1-ntsc", 6, {CartSystem::msx, CartMapper::ascii8, false}));
  const std::vector<Byte> image = read_bytes(path("ride.rom"));
  const int d = cart_descriptor_msx;
  const Damage damages[] = {
      {"INIT in the system ROM", 2, {0x10, 0x00}, "the start-up ran the system ROM at 0010h"},
      {"next_record moved", d + 20, {0x00, 0x30}, "the start-up did not come to next_record (3000h)"},
      {"a frame more than it holds", d + 16, {7, 0, 0, 0}, ""},
      {"the first record moved", d + 12, {0x10, 0x20, 0, 0}, ""},
      {"a frame's length cut", 0x2000, {0x05, 0x00}, ""},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::vector<Byte> damaged = image;
    std::copy(damage.bytes.begin(), damage.bytes.end(), damaged.begin() + damage.at);
    write_bytes(path("damaged.rom"), damaged);
    const RunResult r = check({path("damaged.rom"), "--player"});
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(r.err.starts_with("velmora-check: ")) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(damage.message_start), std::string::npos) << r.err;
  }

  write_bytes(path("cut.rom"), std::vector<Byte>(image.begin(), image.begin() + 0x2100));
  const RunResult cut = check({path("cut.rom"), "--player"});
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err.find('\n'), cut.err.size() - 1) << cut.err;
}

// The machine is the image's: another one named on the command line is refused.
TEST_F(VelmoraCheckImage, RefusesAnotherMachine) {
  ASSERT_NO_FATAL_FAILURE(make_image("ride", "msx1-ntsc", 2, {CartSystem::msx, CartMapper::ascii16, false}));
  const RunResult same = check({path("ride.rom"), "--player", "--machine", "msx1-ntsc"});
  EXPECT_EQ(same.status, 0) << same.err;
  const RunResult other = check({path("ride.rom"), "--player", "--machine", "msx1-pal"});
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.err, "velmora-check: " + path("ride.rom") + " is an image for msx1-ntsc, not --machine msx1-pal\n");
}
}  // namespace
