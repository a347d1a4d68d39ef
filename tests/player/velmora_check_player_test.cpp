/*
 * Runs the velmora-check program with --player as a user would and checks its exit status, its
 * messages and the files it leaves. Streams are recorded or built byte by byte in a temporary
 * directory, played, and the PNG, GIF and sheet read back and compared with the source picture.
 * The refusals use status 2 for options that cannot go together or have bad values, and 1 for a
 * stream or an output that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "recorder.h"
#include "support/paths.h"
#include "support/gif_read.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
void write_bytes(const std::string& path, const std::vector<Byte>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// check runs the program without setting a working directory, so its callers name files in dir by
// their full path.
struct VelmoraCheckPlayer : testing::Test {
  TempDir dir;
  std::string path(const char* name) const { return dir.path() + "/" + name; }
  RunResult check(const std::vector<std::string>& args) { return run_program(test_paths::velmora_check_bin(), args); }

  // Four frames of random pictures, each changing 20 characters of the last, as ride.vdp; returns the last.
  recorder::Picture record_ride(unsigned seed) {
    std::mt19937 random(seed);
    recorder::StreamRecorder stream;
    recorder::Picture picture = recorder::random_picture(random);
    stream.add(picture);
    for (int n = 1; n < 4; ++n) {
      picture = recorder::changed_picture(picture, 20, random);
      stream.add(picture);
    }
    write_bytes(path("ride.vdp"), stream.stream());
    return picture;
  }
};

TEST_F(VelmoraCheckPlayer, PlaysTheStreamAndWritesTheFinalPicture) {
  const recorder::Picture picture = record_ride(7);

  const RunResult r = check({path("ride.vdp"), "--player", "--png", path("final.png")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The first frame builds the whole picture and is the one played with the display off, hence
  // blank=1 among four.
  for (const char* line : {"frame=1 ", "frame=4 ", "frames=4 blank=1 overruns=0 "})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  EXPECT_NE(r.out.find(" picture=same\n"), std::string::npos) << r.out;

  const auto png = read_png(path("final.png"));
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, recorder::width);
  ASSERT_EQ(png->height, recorder::height);
  for (int y = 0; y < recorder::height; ++y) {
    for (int x = 0; x < recorder::width; ++x) {
      // The PNG has its top row first and the recorded picture its bottom row, so y = 0 is
      // compared with stored row 127.
      ASSERT_EQ(png->index(x, y), picture[(recorder::height - 1 - y) * recorder::width + x]) << x << "," << y;
    }
  }
}

// The record lengths of a file are checked before anything is played, so even the good first frame
// prints no line.
TEST_F(VelmoraCheckPlayer, RefusesAStreamWhoseLengthRunsPastItsEnd) {
  const std::vector<Byte> empty_frame = {0x05, 0x00, 0x0A, 0x00, 0xC9};
  std::vector<Byte> stream = recorder::record(empty_frame, 5);
  // The record claims 300 bytes but holds 5, so its frame ends before its stated length.
  const std::vector<Byte> cut = recorder::record(empty_frame, 300);
  stream.insert(stream.end(), cut.begin(), cut.end());
  write_bytes(path("cut.vdp"), stream);

  const RunResult r = check({path("cut.vdp"), "--player", "--png", path("final.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmora-check: " + path("cut.vdp") + ": frame 2 of 300 bytes runs past the end of the stream\n");
  EXPECT_EQ(r.out, "") << "nothing is played";
  EXPECT_FALSE(std::filesystem::exists(path("final.png")));
}

// From a pipe, whose records are not read through first, a stream that breaks midway fails where it breaks, and
// the animation and the sheet of the frames it played are written all the same.
TEST_F(VelmoraCheckPlayer, AStreamThatBreaksInAPipeStillWritesThePicturesOfWhatItPlayed) {
  const std::vector<Byte> empty_frame = {0x05, 0x00, 0x0A, 0x00, 0xC9};
  std::vector<Byte> stream;
  for (int n = 0; n < 4; ++n) {
    const std::vector<Byte> whole = recorder::record(empty_frame, 5);
    stream.insert(stream.end(), whole.begin(), whole.end());
  }
  const std::vector<Byte> cut = recorder::record(empty_frame, 300);
  stream.insert(stream.end(), cut.begin(), cut.end());
  write_bytes(path("cut.vdp"), stream);

  // The shell puts the program's path in $0, and "-" makes it read the pipe. A pipeline's status
  // is that of its last command, so the status checked below is velmora-check's and not cat's.
  const RunResult r = run_program("/bin/sh", {"-c", "cat cut.vdp | exec \"$0\" - --player --gif g.gif --sheet s.png "
                                                    "--every 1", test_paths::velmora_check_bin()}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("frame 5 of 300 bytes runs past the end of the stream\n"), std::string::npos) << r.err;
  const auto gif = read_gif(path("g.gif"));
  ASSERT_TRUE(gif);
  EXPECT_GE(gif->frames.size(), 4u) << "a picture for each frame played at the least";
  EXPECT_TRUE(read_png(path("s.png")));
}

// Neither file is created here: the clash of options is reported with status 2 rather than as a
// missing file.
TEST_F(VelmoraCheckPlayer, TakesNoVramToStartFrom) {
  const RunResult r = check({path("any.vdp"), "--player", "--vram-in", path("vram.bin")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "velmora-check: --player and --vram-in exclude each other: the player starts by clearing VRAM");
}

// The GIF and the sheet of a ride, enlarged twice: the GIF's last screen shows the final picture where the chip
// puts it (columns 4 to 27, rows 8 to 23), and the sheet holds every second screen, four to a row.
TEST_F(VelmoraCheckPlayer, WritesTheRideAsAnAnimationAndASheet) {
  const recorder::Picture picture = record_ride(9);

  const RunResult r = check({path("ride.vdp"), "--player", "--png", path("final.png"), "--gif", path("ride.gif"),
                             "--sheet", path("sheet.png"), "--every", "2", "--scale", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto gif = read_gif(path("ride.gif"));
  const auto final_picture = read_png(path("final.png"));
  const auto sheet = read_png(path("sheet.png"));
  ASSERT_TRUE(gif && final_picture && sheet);
  ASSERT_EQ(gif->width, 512);
  ASSERT_EQ(gif->height, 384);
  ASSERT_GE(gif->frames.size(), 7u) << "the first frame alone spans three display frames";
  const std::vector<unsigned char>& last = gif->frames.back();
  for (int y = 0; y < recorder::height; ++y) {
    for (int x = 0; x < recorder::width; ++x) {
      // The picture starts at column 32 and row 64 of the 256 x 192 screen, and at scale 2 each
      // pixel is a 2 x 2 block, of which the top left one is read: picture pixel (0, 0) is at
      // column 64, row 128 of the GIF.
      const int shown = last[static_cast<std::size_t>(2 * (64 + y)) * 512 + 2 * (32 + x)];
      const int colour = final_picture->index(x, y);
      ASSERT_EQ(shown, colour == 0 ? 1 : colour) << x << "," << y << ": colour 0 shows the black backdrop";
    }
  }
  // Every second screen is taken from the first on, rounded up: 7 screens give 4 tiles. They fill
  // one row, so the sheet is 8 + 4 * 520 = 2088 wide and 8 + 404 = 412 high; a fifth tile would
  // start a second row.
  const int tiles = static_cast<int>(gif->frames.size() + 1) / 2;
  EXPECT_EQ(sheet->width, 8 + std::min(tiles, 4) * (512 + 8));
  EXPECT_EQ(sheet->height, 8 + (tiles + 3) / 4 * (384 + 12 + 8));
}

TEST_F(VelmoraCheckPlayer, RefusesPicturesItCannotMakeInOneLine) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--gif", "r.gif"}, 2, "--gif goes with --player: it shows the screen as the player plays"},
      {{"--player", "--every", "5", "--gif", "r.gif"}, 2, "--every goes with --sheet"},
      {{"--player", "--scale", "2"}, 2, "--scale goes with --gif or --sheet"},
      {{"--player", "--gif", "r.gif", "--scale", "0"}, 2, "--scale needs a whole number from 1 to 8, not \"0\""},
      {{"--player", "--gif", "r.gif", "--scale", "9"}, 2, "--scale needs a whole number from 1 to 8, not \"9\""},
      {{"--player", "--sheet", "s.png", "--every", "x"}, 2,
       "--every needs a whole number from 1 to 1000000, not \"x\""},
      {{"--player", "--gif"}, 2, "--gif needs a value"},
      {{"--player", "--gif", "/nonexistent/r.gif"}, 1, "can't write /nonexistent/r.gif: No such file or directory"},
      {{"--player", "--sheet", "/nonexistent/s.png"}, 1, "can't write /nonexistent/s.png: No such file or directory"},
  };
  // The stream itself is valid, so each failure comes from the options or the output path.
  write_bytes(path("empty.vdp"), recorder::record(std::vector<Byte>{0x05, 0x00, 0x0A, 0x00, 0xC9}, 5));
  for (const auto& c : cases) {
    std::vector<std::string> args{path("empty.vdp")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Running in the temporary directory puts the relative names r.gif and s.png there, where the
    // last check looks for them.
    const RunResult r = run_program(test_paths::velmora_check_bin(), args, dir.path());
    EXPECT_EQ(r.status, c.status) << c.message;
    // Only the first line is compared, so more text may follow the message.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "velmora-check: " + c.message);
    EXPECT_FALSE(std::filesystem::exists(path("r.gif")) || std::filesystem::exists(path("s.png")));
  }
}
// 45,572 cycles in two loops, then two OUT (1),A back to back, 11 cycles apart while the VDP draws: the second
// byte is lost. --player fails on it as a frame check does.
TEST_F(VelmoraCheckPlayer, FailsOnCrowdedWritesAndSaysSo) {
  // The header says 33 bytes and B248h = 45640 cycles: 36 to set the address, 45572 in the loops,
  // 22 for the two OUTs and 10 for RET. B = 0 makes each loop run 256 times; a pass is four EX
  // (SP),HL of 19 cycles and a DJNZ of 13, or 8 on the last, so a loop with its LD B takes 7 + 256
  // * 89 - 5 = 22786. The even number of exchanges leaves HL and the stack as they were.
  const std::vector<Byte> crowded_frame = {0x21, 0x00, 0x48, 0xB2, 0x3E, 0xC0, 0xD3, 0x02, 0x3E, 0x68, 0xD3,
                                           0x02, 0x06, 0x00, 0xE3, 0xE3, 0xE3, 0xE3, 0x10, 0xFA, 0x06, 0x00,
                                           0xE3, 0xE3, 0xE3, 0xE3, 0x10, 0xFA, 0xD3, 0x01, 0xD3, 0x01, 0xC9};
  write_bytes(path("crowded.vdp"), recorder::record(crowded_frame, static_cast<int>(crowded_frame.size())));

  const RunResult r = check({path("crowded.vdp"), "--player"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" crowded=1 "), std::string::npos) << r.out;
  EXPECT_EQ(r.err,
            "velmora-check: frame 1: 1 VRAM writes less than 32 cycles after the previous one while the VDP draws "
            "(11 at the least): the VDP loses them\n");
}

// A sheet has a stated size: a ride that would pass it is refused in one line before anything is played.
TEST_F(VelmoraCheckPlayer, RefusesASheetLargerThanItsSizeBeforePlaying) {
  std::vector<Byte> ride;
  for (int n = 0; n < 21; ++n) {
    const std::vector<Byte> r = recorder::record(std::vector<Byte>{0x05, 0x00, 0x0A, 0x00, 0xC9}, 5);
    ride.insert(ride.end(), r.begin(), r.end());
  }
  write_bytes(path("ride.vdp"), ride);

  // At scale 8 a screen is 2048 x 1536. Four to a row, 21 screens need six rows, 8192 x 9216 =
  // 75497472 pixels before any border, which passes 67108864; 20 screens need five rows, 62914560.
  const RunResult r = check({path("ride.vdp"), "--player", "--sheet", path("s.png"), "--every", "1", "--scale", "8"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "") << "nothing is played";
  EXPECT_EQ(r.err,
            "velmora-check: --sheet: 21 screens would pass the 20 a sheet holds at scale 8 (67108864 pixels); a "
            "larger --every takes fewer\n");
  EXPECT_FALSE(std::filesystem::exists(path("s.png")));
}

// An output may not replace the input or another output: refused before anything is read or written.
TEST_F(VelmoraCheckPlayer, RefusesAnOutputThatNamesTheInputOrAnotherOutput) {
  record_ride(3);
  // The link has another name but leads to the ride, so comparing the paths as text would not find
  // the clash. The "/./x.png" case below does the same for a file that does not exist yet.
  std::filesystem::create_symlink(path("ride.vdp"), path("link.vdp"));
  const std::string ride = path("ride.vdp"), x = path("x.png");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{ride, "--player", "--png", ride}, "--png names the frame file, " + ride + ", which it would replace"},
      {{ride, "--player", "--gif", path("link.vdp")},
       "--gif names the frame file, " + path("link.vdp") + ", which it would replace"},
      {{ride, "--player", "--gif", x, "--sheet", x}, "--gif and --sheet name the same file, " + x},
      {{ride, "--player", "--vram-out", x, "--png", dir.path() + "/./x.png"},
       "--vram-out and --png name the same file, " + dir.path() + "/./x.png"},
      {{ride, "--stream", "--vram-in", x, "--vram-out", x},
       "--vram-out names --vram-in, " + x + ", which it would replace"},
  };
  // A refusal that came after opening the output would already have cut the ride short, so its
  // size is compared after each case.
  const auto before = std::filesystem::file_size(ride);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult r = check(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "velmora-check: " + c.message + "\n");
    EXPECT_EQ(std::filesystem::file_size(ride), before);
    EXPECT_FALSE(std::filesystem::exists(x));
  }
  // Devices take any number of outputs.
  EXPECT_EQ(check({ride, "--player", "--png", "/dev/null", "--gif", "/dev/null"}).status, 0);
}
}  // namespace
