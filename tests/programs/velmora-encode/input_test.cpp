#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/clips.h"
#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

// What velmora-encode makes of inputs that are odd, damaged or claim too much: it encodes what they hold, says
// what it left out, or refuses them with one line; never hours of frames or gigabytes for a small file.
namespace {
namespace fs = std::filesystem;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Rewrites the timestamp of the second cluster of a Matroska file (written without CRCs) to 0x7f7f milliseconds,
// half a minute: a damaged stamp in a 2-second clip.
bool damage_second_cluster(const std::string& path) {
  std::string bytes = read_file(path);
  const std::string cluster("\x1f\x43\xb6\x75", 4);
  const std::size_t second = bytes.find(cluster, bytes.find(cluster) + 1);
  if (second == std::string::npos) return false;
  std::size_t at = second + cluster.size();
  const auto first_byte = static_cast<unsigned char>(bytes[at]);
  int size_length = 1;
  while (size_length < 8 && !(first_byte & (0x80 >> (size_length - 1)))) ++size_length;
  at += size_length;
  if (static_cast<unsigned char>(bytes[at]) != 0xe7) return false;
  const int length = static_cast<unsigned char>(bytes[at + 1]) & 0x7f;
  if (length < 2) return false;
  bytes.replace(at + 2, length, std::string(length, '\x7f'));
  write_file(path, bytes);
  return true;
}

// Flips the lowest bit of the byte two before packet's data: the frame header of a NUT file, so that one frame
// comes out short.
bool damage_packet(const std::string& path, int packet) {
  const RunResult probe = run_program("/usr/bin/ffprobe", {"-v", "error", "-show_entries", "packet=pos", "-of",
                                                           "csv=p=0", path});
  std::istringstream lines(probe.out);
  long pos = -1;
  for (int i = 0; i <= packet && lines >> pos; ++i) {
  }
  if (probe.status != 0 || pos < 2) return false;
  std::string bytes = read_file(path);
  bytes[pos - 2] ^= 1;
  write_file(path, bytes);
  return true;
}

class Input : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    const std::string small = "testsrc2=s=160x120:r=30";
    // 3 seconds of raw H.264: no timestamps at all.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", small, "-t", "3", "-c:v", "libx264", "-f", "h264", path("raw.h264")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", small, "-frames:v", "1", "-c:v", "libx264", "-f", "h264",
                        path("one.h264")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", small, "-t", "2", "-c:v", "mpeg4", "-cluster_time_limit", "500",
                        "-write_crc32", "0", path("stamp.mkv")}));
    ASSERT_TRUE(damage_second_cluster(path("stamp.mkv")));
    // 2 frames, the header's rate one a thousand seconds.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", small, "-frames:v", "2", "-pix_fmt", "yuv420p", path("rate.y4m")}));
    std::string y4m = read_file(path("rate.y4m"));
    y4m.replace(y4m.find(" F30:1 "), 7, " F1:1000 ");
    write_file(path("rate.y4m"), y4m);
    // 20 raw frames: cut off after the first and a half, or with the tenth's header damaged.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", small, "-frames:v", "20", "-c:v", "rawvideo", "-pix_fmt", "yuv420p",
                        path("raw.nut")}));
    write_file(path("cut.nut"), read_file(path("raw.nut")).substr(0, 40000));
    fs::copy_file(path("raw.nut"), path("flipped.nut"));
    ASSERT_TRUE(damage_packet(path("flipped.nut"), 9));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", small, "-frames:v", "3", "-c:v", "rawvideo", "-pix_fmt", "rgb4",
                        path("rgb4.nut")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", small, "-f", "lavfi", "-i", "sine", "-t", "0.5", "-c:v", "mpeg4",
                        "-c:a", "aac", path("sound.mp4")}));
    ASSERT_TRUE(make_clip(small, 0.5, path("clip.mkv")));
    for (const char* name : {"50%.mkv", "10:30.mkv"}) fs::copy_file(path("clip.mkv"), path(name));
    ASSERT_TRUE(make_clip("color=s=5000x4000", 1, path("huge.png")));
    write_png_claiming(16384, 16384, path("claims.png"));
    ASSERT_TRUE(make_clip("color=s=2x20000", 1, path("tall.png")));
    ASSERT_TRUE(make_clip("testsrc2=s=64x48", 1, path("still.png")));
    // Pictures numbered from 5; from 1 with 3 missing; in a folder whose name holds a ':'.
    for (const char* folder : {"from5", "gap", "10:30"}) fs::create_directory(path(folder));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x48", "-frames:v", "3", "-start_number", "5",
                        path("from5/%05d.png")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x48", "-frames:v", "5", "-start_number", "1",
                        path("gap/%05d.png")}));
    fs::remove(path("gap/00003.png"));
    for (const char* name : {"00005.png", "00006.png", "00007.png"}) {
      fs::copy_file(path(std::string("from5/") + name), path(std::string("10:30/") + name));
    }
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static std::string path(const std::string& name) { return dir_->path() + "/" + name; }

  static std::unique_ptr<TempDir> dir_;
};
std::unique_ptr<TempDir> Input::dir_;

RunResult encode(const std::vector<std::string>& args, const std::string& dir = {}) {
  return run_program(test_paths::velmora_encode_bin(), args, dir);
}

// Each input, named from its folder, is encoded with status 0 into the display frames (50 a second) of what it
// holds; what was left out of it is said in one warning line.
TEST_F(Input, EncodesWhatAnInputHoldsAndSaysWhatItLeftOut) {
  const struct {
    std::string input;
    std::vector<std::string> options;
    int frames;
    std::string warning;  // in the warning line about the input; empty: none
  } cases[] = {
      // Without timestamps from its first frame: 3 s at 30 frames a second.
      {"raw.h264", {}, 150, ""},
      {"one.h264", {}, 2, ""},
      // The container's 2 s, not the half minute of a damaged stamp.
      {"stamp.mkv", {}, 101, ""},
      // A frame a minute at most: 2 minutes, not 33.
      {"rate.y4m", {}, 6000, ""},
      // The good frames of damaged packets, the last of them included.
      {"cut.nut", {}, 2, "1 damaged video packet passed over"},
      {"flipped.nut", {}, 34, "1 damaged video packet passed over"},
      // Names that exist are files, whatever they hold.
      {"50%.mkv", {}, 26, ""},
      {"10:30.mkv", {}, 26, ""},
      {"file:50%.mkv", {}, 26, ""},
      // Numbered pictures (25 a second) from the lowest number there is, up to a gap.
      {"from5/%05d.png", {}, 6, ""},
      {"10:30/%05d.png", {}, 6, ""},
      {"gap/%05d.png", {}, 4, "00003.png is missing, so the pictures end at"},
      // Two columns 20000 pixels high, cropped: scaled from the one line that shows.
      {"tall.png", {"--crop"}, 2, ""},
      {"sound.mp4", {}, 25, "its audio is not played"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {c.input, "-o", "out.vdp", "--png", "out.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = encode(args, dir_->path());
    SCOPED_TRACE(c.input + "\n" + r.err);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("velmora-encode: " + std::to_string(c.frames) + " frames"), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.warning.empty() ? 1 : 2);
    if (!c.warning.empty()) {
      const std::size_t at = r.err.find("velmora-encode: warning: " + c.input + ": ");
      EXPECT_NE(at, std::string::npos);
      EXPECT_NE(r.err.find(c.warning, at), std::string::npos);
    }
    // The last picture is the source's, never black.
    const auto last = read_png(path("out.png"));
    ASSERT_TRUE(last);
    if (c.input != "tall.png") {
      EXPECT_GT(std::set(last->indices.begin(), last->indices.end()).size(), 1u);
    }
  }
}

// Inputs that can't be encoded: one line saying what is wrong, status 2, nothing written.
TEST_F(Input, RefusesWhatItCantReadSayingWhy) {
  const struct {
    std::string input;
    std::vector<std::string> options;
    std::string says;
  } cases[] = {
      {"rgb4.nut", {}, "its pixel format, rgb4, can't be converted"},
      {"huge.png", {}, "its pictures are 5000 x 4000 pixels: more pixels than the 4096 x 2160 velmora-encode takes"},
      {"claims.png", {},
       "its pictures are 16384 x 16384 pixels: more pixels than the 4096 x 2160 velmora-encode takes"},
      {"from5/%s.png", {}, "No such file or directory"},
      {"from5/%03d.png", {}, "no such file, nor pictures numbered so"},
      {"still.png", {"--start", "5"}, "its video ends at 0.04 s, before --start"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {c.input, "-o", "never.vdp"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = encode(args, dir_->path());
    SCOPED_TRACE(c.input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "velmora-encode: can't read " + c.input + ": " + c.says + "\n");
    EXPECT_FALSE(fs::exists(path("never.vdp")));
  }
}
}  // namespace
