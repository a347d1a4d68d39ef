#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/paths.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {
using Bytes = std::vector<unsigned char>;

void write_bytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets the address to 0x1904 (row 8, column 4 of the names), writes 247 there with OUTI: the top-left cell of
// the picture turns solid colour 7.
const Bytes solid_cell_frame = {0x0E, 0x00, 0x3B, 0x00, 0x7B, 0xD3, 0x02, 0x3E, 0x59, 0xD3, 0x02, 0xED, 0xA3, 0xC9, 247};

struct VelmoraCheck : testing::Test {
  TempDir dir;
  std::string path(const char* name) const { return dir.path() + "/" + name; }
  RunResult check(const std::vector<std::string>& args) { return run_program(test_paths::velmora_check_bin(), args); }
};

TEST_F(VelmoraCheck, CleanFrameReportsAndWritesVramAndPicture) {
  write_bytes(path("frame.dat"), solid_cell_frame);
  const RunResult r = check({path("frame.dat"), "--vram-out", path("vram.bin"), "--png", path("picture.png")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "length=14 data=1 header_cycles=59 cycles=59 writes(names=1,generator=0,colours=0,other=0) "
            "min_gap=none crowded=0 late=0\n");
  const Bytes vram = read_bytes(path("vram.bin"));
  ASSERT_EQ(vram.size(), 16384u);
  EXPECT_EQ(vram[0x1904], 247);
  const auto png = read_png(path("picture.png"));
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 192);
  ASSERT_EQ(png->height, 128);
  EXPECT_EQ(png->index(0, 0), 7);
  EXPECT_EQ(png->index(7, 7), 7);
  EXPECT_EQ(png->index(8, 0), 0);
}

TEST_F(VelmoraCheck, StreamCarriesVramFromFrameToFrame) {
  Bytes stream = {static_cast<unsigned char>(solid_cell_frame.size()), 0};
  stream.insert(stream.end(), solid_cell_frame.begin(), solid_cell_frame.end());
  for (const unsigned char b : {5, 0, 5, 0, 10, 0, 0xC9}) stream.push_back(b);
  write_bytes(path("stream"), stream);
  Bytes vram_in(16384, 0);
  vram_in[0x1905] = 0x42;
  write_bytes(path("vram.in"), vram_in);
  const RunResult r = check({path("stream"), "--stream", "--vram-in", path("vram.in"), "--vram-out", path("out")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("frame=1 length=14 "), 0u) << r.out;
  EXPECT_NE(r.out.find("\nframe=2 length=5 "), std::string::npos) << r.out;
  const Bytes vram = read_bytes(path("out"));
  ASSERT_EQ(vram.size(), 16384u);
  EXPECT_EQ(vram[0x1904], 247);
  EXPECT_EQ(vram[0x1905], 0x42);
}

// 22,786 cycles in a loop, then two OUT (1),A back to back: their bytes go out 22,794 and 22,805 cycles after
// entry, in time for code entered 7,963 cycles after the interrupt or sooner (t_fast = 30,769).
const Bytes back_to_back_frame = {0x11, 0x00, 0x22, 0x59, 0x06, 0x00, 0xE3, 0xE3, 0xE3,
                                  0xE3, 0x10, 0xFA, 0xD3, 0x01, 0xD3, 0x01, 0xC9};
// The address of the first colour byte of the picture's second character row, 45,572 cycles in two loops, then
// that byte: 45,616 cycles after entry. It comes after the safe time (47,179) for code entered 1,563 cycles after
// the interrupt or later, and after its deadline (49,227) from 3,611 on.
const Bytes colour_frame = {0x1F, 0x00, 0x3D, 0xB2, 0x3E, 0xC0, 0xD3, 0x02, 0x3E, 0x68, 0xD3,
                            0x02, 0x06, 0x00, 0xE3, 0xE3, 0xE3, 0xE3, 0x10, 0xFA, 0x06, 0x00,
                            0xE3, 0xE3, 0xE3, 0xE3, 0x10, 0xFA, 0xD3, 0x01, 0xC9};

struct Verdict {
  const char* name;
  const Bytes* frame;
  std::vector<std::string> options;
  int status;
  const char* out;  // the end of the summary line
};

// Crowded writes are lost and fail the check; late colours are reported, and fail it with --strict.
TEST_F(VelmoraCheck, JudgesTheFrameForItsEntryLatency) {
  const Verdict cases[] = {
      {"default latency", &back_to_back_frame, {}, 0, "min_gap=none crowded=0 late=0\n"},
      {"entered in time", &back_to_back_frame, {"--entry-latency", "7963"}, 0, "min_gap=none crowded=0 late=0\n"},
      {"entered a cycle later", &back_to_back_frame, {"--entry-latency", "7964"}, 1, "min_gap=11 crowded=1 late=0\n"},
      {"colour before the safe time", &colour_frame, {"--entry-latency", "1562"}, 0, "crowded=0 late=0\n"},
      {"colour after it", &colour_frame, {"--entry-latency", "1563"}, 0, "crowded=0 late=0 WARNING\n"},
      {"colour in time", &colour_frame, {"--entry-latency", "3610"}, 0, "crowded=0 late=0 WARNING\n"},
      {"colour late", &colour_frame, {"--entry-latency", "3611"}, 0, "crowded=0 late=1 ERROR\n"},
      {"colour late, strictly", &colour_frame, {"--entry-latency", "3611", "--strict"}, 1, "late=1 ERROR\n"},
  };
  for (const Verdict& v : cases) {
    SCOPED_TRACE(v.name);
    write_bytes(path("f"), *v.frame);
    std::vector<std::string> args{path("f")};
    args.insert(args.end(), v.options.begin(), v.options.end());
    const RunResult r = check(args);
    EXPECT_EQ(r.status, v.status) << r.err;
    EXPECT_TRUE(r.out.ends_with(v.out)) << r.out;
  }
}

struct Failure {
  const char* name;
  Bytes file;
  std::vector<std::string> extra;
  int status;
  const char* err;
};

TEST_F(VelmoraCheck, FailuresSayWhyInOneLine) {
  write_bytes(path("short.vram"), Bytes(100, 0));
  const Failure cases[] = {
      {"too short", {0x05, 0x00}, {}, 1, "frame of 2 bytes is shorter than a header and a RET\n"},
      {"length past the end", {0x20, 0x00, 0x0A, 0x00, 0xC9}, {}, 1,
       "code length 32 runs past the end of the 5-byte frame\n"},
      {"endless", {0x06, 0x00, 0x00, 0x00, 0x18, 0xFE}, {}, 1, "velmora-check: the code did not return within"},
      {"wrong cycles", {0x05, 0x00, 0x09, 0x00, 0xC9}, {}, 1,
       "velmora-check: the header says 9 cycles, the code took 10\n"},
      {"bad stream", {0x09, 0x00, 0x05}, {"--stream"}, 1, "frame 1 of 9 bytes runs past the end of the stream\n"},
      {"HL moved back", {0x07, 0x00, 0x10, 0x00, 0x2B, 0x2B, 0xC9}, {}, 1,
       "velmora-check: the code moved HL 2 bytes back from the start of its 0 data bytes\n"},
      {"short vram", {0x05, 0x00, 0x0A, 0x00, 0xC9}, {"--vram-in", path("short.vram")}, 1,
       "short.vram holds 100 bytes, not the 16384 of VRAM\n"},
      {"unknown option", {0x05, 0x00, 0x0A, 0x00, 0xC9}, {"--fast"}, 2,
       "velmora-check: unknown option \"--fast\" (try --help)\n"},
      {"missing value", {0x05, 0x00, 0x0A, 0x00, 0xC9}, {"--png"}, 2, "velmora-check: --png needs a value\n"},
      {"latency out of range", {0x05, 0x00, 0x0A, 0x00, 0xC9}, {"--entry-latency", "10001"}, 2,
       "velmora-check: --entry-latency needs a whole number from 0 to 10000, not \"10001\"\n"},
      {"display on without the player", {0x05, 0x00, 0x0A, 0x00, 0xC9}, {"--display-on"}, 2,
       "velmora-check: --display-on goes with --player\n"},
      {"exact pictures without the player", {0x05, 0x00, 0x0A, 0x00, 0xC9}, {"--exact", "e.vdp"}, 2,
       "velmora-check: --exact goes with --player\n"},
      {"a frame over the blank limit with --fit", {0x05, 0x00, 0xFF, 0xFF, 0xC9}, {"--fit"}, 1,
       "velmora-check: the header says 65535 cycles: --fit keeps below 65535, where frames play blank\n"},
  };
  for (const Failure& f : cases) {
    SCOPED_TRACE(f.name);
    write_bytes(path("f"), f.file);
    std::vector<std::string> args{path("f")};
    args.insert(args.end(), f.extra.begin(), f.extra.end());
    const RunResult r = check(args);
    EXPECT_EQ(r.status, f.status);
    EXPECT_NE(r.err.find(f.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(check({}).status, 2);
}

// A stream is read record by record: a ride far larger than a frame file may be is checked, by the frame and
// through the player. Each frame moves HL past 30,000 data bytes without reading them (LD DE,30000; ADD HL,DE).
TEST_F(VelmoraCheck, ChecksAStreamOfAnySize) {
  constexpr int data_bytes = 30000;
  Bytes frame = {0x09, 0x00, 31, 0x00, 0x11, data_bytes & 0xFF, data_bytes >> 8, 0x19, 0xC9};
  frame.resize(frame.size() + data_bytes, 0x55);
  Bytes record = {static_cast<unsigned char>(frame.size() & 0xFF), static_cast<unsigned char>(frame.size() >> 8)};
  record.insert(record.end(), frame.begin(), frame.end());
  constexpr int frames = 2300;  // 69 MB, past the 64 MiB a frame file may hold
  {
    std::ofstream out(path("long.vdp"), std::ios::binary);
    for (int n = 0; n < frames; ++n) {
      out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
  }
  ASSERT_GT(std::filesystem::file_size(path("long.vdp")), std::size_t{64} << 20);
  for (const char* mode : {"--stream", "--player"}) {
    SCOPED_TRACE(mode);
    const RunResult r = check({path("long.vdp"), mode});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("frame=2300 "), std::string::npos);
  }
  std::filesystem::remove(path("long.vdp"));
}

TEST_F(VelmoraCheck, HelpAndVersionAnswerOnStandardOutput) {
  const RunResult help = check({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("Usage: velmora-check FILE ", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const RunResult version = check({"--version"});
  EXPECT_EQ(version.status, 0) << version.err;
  // The same version as the tool it checks.
  const RunResult tool = run_program(test_paths::velmora_bin(), {"--version"});
  ASSERT_EQ(tool.out.rfind("velmora ", 0), 0u) << tool.out;
  EXPECT_EQ(version.out, "velmora-check " + tool.out.substr(8));
}

// Options that contradict or repeat one another are refused in one line rather than one of them winning.
TEST_F(VelmoraCheck, ConflictingOrRepeatedOptionsAreRefused) {
  write_bytes(path("f"), {0x05, 0x00, 0x0A, 0x00, 0xC9});
  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  const Case cases[] = {
      {{"--stream", "--player"}, "--stream and --player exclude each other"},
      {{"--png", path("a.png"), "--png", path("b.png")}, "--png is given twice"},
      {{"--stream", "--stream"}, "--stream is given twice"},
      {{"--entry-latency", "10", "--entry-latency", "20"}, "--entry-latency is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.front());
    std::vector<std::string> args{path("f")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = check(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("velmora-check: " + c.err, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(path("a.png")));
}

// A ride's stream is larger than the Z80's memory as one frame: the message says what it most likely is.
TEST_F(VelmoraCheck, StreamGivenAsAFrameGetsAHint) {
  const Bytes frame = {0x05, 0x00, 0x0A, 0x00, 0xC9};
  Bytes stream;
  for (int n = 0; n < 10000; ++n) {
    stream.insert(stream.end(), {0x05, 0x00});
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  write_bytes(path("ride.vdp"), stream);
  const RunResult r = check({path("ride.vdp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("(it looks like a stream of 10000 recorded frames: try --stream)\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(check({path("ride.vdp"), "--stream"}).status, 0);
}

// Anything that is not a readable regular file or pipe: one line and status 2, never an abort.
TEST_F(VelmoraCheck, InputsThatAreNotFilesAreRefusedWithStatusTwo) {
  write_bytes(path("frame.dat"), {0x05, 0x00, 0x0A, 0x00, 0xC9});
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{dir.path()}, "can't read " + dir.path() + ": it is a folder, not a regular file or pipe"},
      {{path("frame.dat"), "--vram-in", dir.path()}, "can't read " + dir.path() + ": it is a folder"},
      {{"/dev/zero", "--stream"}, "can't read /dev/zero: it is a device, not a regular file or pipe"},
      {{path("nothing-here")}, "can't read " + path("nothing-here") + ": No such file or directory"},
      {{path("frame.dat"), "--png", "-"}, "--png can't write to standard output, which carries the report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const RunResult r = check(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("velmora-check: " + c.err, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.find("usage:") == std::string::npos ? r.err.size() - 1 : r.err.find('\n'));
  }
}

// A stream stops at its first failed frame, so that hostile input costs one frame; --keep-going runs them all.
TEST_F(VelmoraCheck, StreamStopsAtItsFirstFailedFrameUnlessToldToGoOn) {
  const Bytes bad = {0x05, 0x00, 0x0B, 0x00, 0xC9};  // the header's cycles are wrong
  const Bytes good = {0x05, 0x00, 0x0A, 0x00, 0xC9};
  Bytes stream;
  for (const Bytes* f : {&good, &bad, &good, &bad}) {
    stream.push_back(static_cast<unsigned char>(f->size()));
    stream.push_back(0);
    stream.insert(stream.end(), f->begin(), f->end());
  }
  write_bytes(path("stream"), stream);
  const RunResult stopped = check({path("stream"), "--stream"});
  EXPECT_EQ(stopped.status, 1);
  EXPECT_NE(stopped.out.find("frame=2 "), std::string::npos) << stopped.out;
  EXPECT_EQ(stopped.out.find("frame=3 "), std::string::npos) << stopped.out;
  EXPECT_NE(stopped.err.find("velmora-check: stopped after frame 2; --keep-going checks the 2 frames after it\n"),
            std::string::npos)
      << stopped.err;
  const RunResult all = check({path("stream"), "--stream", "--keep-going"});
  EXPECT_EQ(all.status, 1);
  EXPECT_NE(all.out.find("frame=4 "), std::string::npos) << all.out;
}

TEST_F(VelmoraCheck, DashReadsStandardInput) {
  write_bytes(path("frame.dat"), solid_cell_frame);
  const RunResult r = run_program("/bin/sh", {"-c", "\"$0\" - < \"$1\"", test_paths::velmora_check_bin(), path("frame.dat")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("length=14 ", 0), 0u) << r.out;
}
}  // namespace
