#include "emulator/frame_check.h"
#include "emulator/stream_reader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "chip/stream_tag.h"
#include "compressor/vdp_compressor.h"
#include "emulator/vram_picture.h"

#include "support/why.h"

namespace {
using Bytes = std::vector<Byte>;

// The default machine with its code entered at the frame interrupt.
constexpr Machine at_interrupt{.entry_latency = 0};

FrameCheck checked(std::span<const Byte> frame, Vram& vram) {
  FrameCheck check;
  EXPECT_EQ(why(check_frame(frame, vram, at_interrupt, check)), "");
  return check;
}

Bytes frame_of(const VdpCompressor& vc) {
  const auto f = vc.compressed_frame();
  return Bytes(f.begin(), f.end());
}

// Burns cycles past t_fast without touching a port: two loops of 256 passes of four EX (SP),HL.
void wait_past_fast_time(VdpCompressor& vc) {
  for (int loop = 0; loop < 2; ++loop) {
    vc.emit(0x06, 0x00, 7);
    for (int k = 0; k < 4; ++k) vc.emit(0xE3, 19 * 256);
    vc.emit(0x10, 0xFA, 13 * 255 + 8);
  }
}

TEST(CheckFrame, EmptyFrameRunsCleanly) {
  Vram vram{};
  const FrameCheck c = checked(Bytes{0x05, 0x00, 0x0A, 0x00, 0xC9}, vram);
  EXPECT_TRUE(c.clean());
  EXPECT_EQ(c.run.cycles, 10);
  EXPECT_FALSE(c.timing.min_gap);
  EXPECT_EQ(check_summary(c),
            "length=5 data=0 header_cycles=10 cycles=10 writes(names=0,generator=0,colours=0,other=0) "
            "min_gap=none crowded=0 late=0");
}

TEST(CheckFrame, PortModelSetsTheAddressAndCountsWritesPerTable) {
  auto vc = std::make_unique<VdpCompressor>();
  int addr = -1;
  vc->set_vdp_addr(0x1904, addr);  // names
  vc->emit(0xED, 0xA3, 16);
  vc->emitdata(0x42);
  vc->set_vdp_addr(0x1905, addr);  // low byte only: 0x1905 follows anyway, but the latch must take it alone
  vc->z80_ld_a(0x99);
  vc->emit(0xD3, 0x01, 11);
  addr = 0x2F00;
  vc->set_vdp_addr(0x2F01, addr);  // a low byte alone moves within the current page
  vc->emit(0xD3, 0x01, 11);
  vc->finish();
  Vram vram{};
  const FrameCheck c = checked(frame_of(*vc), vram);
  EXPECT_TRUE(c.clean()) << c.problems.front();
  EXPECT_EQ(vram[0x1904], 0x42);
  EXPECT_EQ(vram[0x1905], 0x99);
  EXPECT_EQ(vram[0x1901], 0x01);  // LD A,C then the low byte alone: the page stayed 0x19
  EXPECT_EQ(c.name_writes, 3);
  EXPECT_EQ(c.run.cycles, vc->n_cycles());
}

TEST(CheckFrame, GapsAreMeasuredAtThePortWritesOnceTheVdpDraws) {
  // OUTI, 16 cycles, OUT (1),A: 32 cycles from start to start but only 27 between the writes themselves.
  auto vc = std::make_unique<VdpCompressor>();
  wait_past_fast_time(*vc);
  vc->emit(0xED, 0xA3, 16);
  vc->emitdata(1);
  vc->z80_delay(16);
  vc->emit(0xD3, 0x01, 11);
  vc->finish();
  Vram vram{};
  FrameCheck c = checked(frame_of(*vc), vram);
  EXPECT_EQ(c.timing.min_gap, 27);
  ASSERT_EQ(c.problems.size(), 1u);
  EXPECT_EQ(c.problems[0],
            "1 VRAM writes less than 32 cycles after the previous one while the VDP draws (27 at the least): the "
            "VDP loses them");

  vc = std::make_unique<VdpCompressor>();
  wait_past_fast_time(*vc);
  vc->emit(0xED, 0xA3, 16);
  vc->emitdata(1);
  vc->z80_delay(21);
  vc->emit(0xD3, 0x01, 11);
  vc->finish();
  c = checked(frame_of(*vc), vram);
  EXPECT_EQ(c.timing.min_gap, 32);
  EXPECT_TRUE(c.clean());
}

TEST(CheckFrame, WritesBeforeTheFastTimeMayFollowBackToBack) {
  auto vc = std::make_unique<VdpCompressor>();
  for (int k = 0; k < 3; ++k) vc->emit(0xD3, 0x01, 11);
  vc->finish();
  Vram vram{};
  const FrameCheck c = checked(frame_of(*vc), vram);
  EXPECT_FALSE(c.timing.min_gap);
  EXPECT_TRUE(c.clean());
}

struct TimedWrites {
  const char* name;
  std::vector<DataWrite> writes;
  long interrupt;  // on the writes' clock
  std::optional<long> min_gap;
  int crowded, late, risky;
};

// t_fast = 30769, t_safe = 47179; a colour row is due 8 lines (2048 cycles) after the one above it, the bottom
// half's first row 8 rows after the top half's.
TEST(TimeWrites, JudgesPortMomentsCountedFromTheInterrupt) {
  const int fast = 30769, safe = 47179;
  const TimedWrites cases[] = {
      {"back to back while the VDP rests", {{0x0800, fast - 12}, {0x0801, fast - 1}}, 0, std::nullopt, 0, 0, 0},
      {"the second lands at t_fast", {{0x0800, fast - 11}, {0x0801, fast}}, 0, 11, 1, 0, 0},
      {"32 cycles from a fast write", {{0x0800, fast - 11}, {0x0801, fast + 21}}, 0, 32, 0, 0, 0},
      {"entered 100 cycles after the interrupt", {{0x0800, fast - 105}, {0x0801, fast - 94}}, -100, 11, 1, 0, 0},
      {"colours after the safe time", {{0x2800, safe - 1}, {0x2800 + 192, safe + 40}, {0x3000 + 2 * 192, safe + 80}},
       0, 40, 0, 0, 2},
      {"colours past their rows' deadlines", {{0x2800 + 192, safe + 2048}, {0x3000 + 1535, safe + 15 * 2048 + 50}},
       0, 14 * 2048 + 50, 0, 2, 0},
      {"the bottom half's rows are drawn after the top half's",
       {{0x3000, safe + 8 * 2048 - 1}, {0x3000 + 1535, safe + 15 * 2048 - 1}}, 0, 7 * 2048, 0, 0, 2},
      {"patterns past the picture are never late", {{0x2800 + 1536, safe + 9000}}, 0, std::nullopt, 0, 0, 0},
  };
  for (const TimedWrites& c : cases) {
    SCOPED_TRACE(c.name);
    const WriteTiming t = time_writes(c.writes, c.interrupt, default_machine);
    EXPECT_EQ(t.min_gap, c.min_gap);
    EXPECT_EQ(t.crowded_writes, c.crowded);
    EXPECT_EQ(t.late_colour_writes, c.late);
    EXPECT_EQ(t.risky_colour_writes, c.risky);
  }
}

// A control byte while the VDP draws keeps the spacing after a data write, as the next data write does, on every
// machine but the first target, whose frames space data writes only. 3.58mhz-60hz-m1: t_fast = 15,952 (8 cycles
// before the first drawn line), spacing 29.
TEST(TimeWrites, JudgesControlBytesAfterADataWriteOffTheFirstTarget) {
  const Machine m1 = machine_presets[3].machine;
  const long fast = m1.timings().t_fast, first_fast = default_machine.timings().t_fast;
  const struct {
    const char* name;
    Machine machine;
    std::vector<DataWrite> writes;
    std::vector<long> address_writes;
    std::optional<long> min_gap;
    int crowded, crowded_address;
  } cases[] = {
      {"an address byte 21 cycles after the last fast write", m1, {{0x0800, fast - 20}}, {fast + 1}, 21, 1, 1},
      {"the same on the first target", default_machine, {{0x0800, first_fast - 20}}, {first_fast + 1}, std::nullopt,
       0, 0},
      {"an address byte while the VDP rests", m1, {{0x0800, fast - 20}}, {fast - 1}, std::nullopt, 0, 0},
      {"one spacing after", m1, {{0x0800, fast}}, {fast + 29, fast + 41}, 29, 0, 0},
      {"before any data write", m1, {{0x0800, fast + 40}}, {fast + 10, fast + 22}, std::nullopt, 0, 0},
      {"between two spaced data writes", m1, {{0x0800, fast}, {0x0900, fast + 29}}, {fast + 10}, 10, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WriteTiming t = time_writes(c.writes, 0, c.machine, c.address_writes);
    EXPECT_EQ(t.min_gap, c.min_gap);
    EXPECT_EQ(t.crowded_writes, c.crowded);
    EXPECT_EQ(t.crowded_address_writes, c.crowded_address);
  }
  const WriteTiming t = time_writes(cases[0].writes, 0, m1, cases[0].address_writes);
  EXPECT_EQ(crowded_writes_problem(t, m1),
            "0 VRAM writes and 1 address bytes less than 29 cycles after a VRAM write while the VDP draws (21 at the "
            "least): the VDP loses those writes");
}

// Row 1 of the top half is drawn from t_safe + 2048 to t_safe + 4096: its name at 1904h + 32, its patterns from
// 0800h + 192, its colours from 2800h + 192.
TEST(TimeWrites, RowsWrittenAcrossTheirDrawingShowTorn) {
  constexpr int drawn_from = 47179 + 2048, drawn_to = drawn_from + 2048;
  constexpr int name = 0x1904 + 32, pattern = 0x0800 + 192, colour = 0x2800 + 192;
  const struct {
    const char* name;
    std::vector<DataWrite> writes;
    int torn, late, late_after_drawn;
  } cases[] = {
      {"all before the row is drawn", {{name, drawn_from - 200}, {pattern, drawn_from - 100}, {colour, drawn_from - 1}},
       0, 0, 0},
      {"a colour while it is drawn", {{pattern, drawn_from - 100}, {colour, drawn_from}}, 1, 1, 0},
      {"a pattern while it is drawn", {{pattern, drawn_to - 1}}, 1, 0, 0},
      {"whole after it was drawn", {{pattern, drawn_to}, {colour, drawn_to + 40}}, 0, 1, 1},
      {"patterns before, colours after", {{pattern, drawn_from - 100}, {colour, drawn_to + 40}}, 1, 1, 0},
      {"its name before, its pattern after", {{name, drawn_from - 100}, {pattern, drawn_to + 40}}, 1, 0, 0},
      {"names beside the picture are no row's", {{name + 24, drawn_from + 10}, {0x1904 + 16 * 32, drawn_from}}, 0, 0, 0},
      {"two rows, each whole on its side", {{pattern, drawn_from - 1}, {colour + 192, drawn_to + 2048}}, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WriteTiming t = time_writes(c.writes, 0, default_machine);
    EXPECT_EQ(t.torn_rows, c.torn);
    EXPECT_EQ(t.late_colour_writes, c.late);
    EXPECT_EQ(t.late_after_drawn, c.late_after_drawn);
  }
}

TEST(CheckFrame, LateColourWritesCountAgainstTheirCharacterRow) {
  // Past t_fast only: 45500 cycles or so. Row 0 of a half is due at t_safe = 47179, row 7 at 47179 + 7 * 2048.
  auto vc = std::make_unique<VdpCompressor>();
  wait_past_fast_time(*vc);
  wait_past_fast_time(*vc);  // now about 91000 cycles: everything is late
  int addr = -1;
  vc->set_vdp_addr(0x2800, addr);
  vc->emit(0xD3, 0x01, 11);
  vc->z80_delay(21);
  addr = -1;
  vc->set_vdp_addr(0x3000 + 1535, addr);  // last byte of the bottom half's colours
  vc->emit(0xD3, 0x01, 11);
  vc->z80_delay(21);
  vc->set_vdp_addr(0x2800 + 1536, addr);  // pattern 192: not part of the picture
  vc->emit(0xD3, 0x01, 11);
  vc->finish();
  Vram vram{};
  const FrameCheck c = checked(frame_of(*vc), vram);
  EXPECT_EQ(c.colour_writes, 3);
  EXPECT_EQ(c.timing.late_colour_writes, 2);
}

struct BadFrame {
  const char* name;
  Bytes bytes;
  const char* error;
};

TEST(CheckFrame, RejectsWhatCannotBeAFrame) {
  const BadFrame cases[] = {
      {"too short", {0x05, 0x00, 0x0A}, "frame of 3 bytes is shorter than a header and a RET"},
      {"length too small", {0x02, 0x00, 0x0A, 0x00, 0xC9}, "code length 2 leaves no room for a RET"},
      {"length past the end", {0x09, 0x00, 0x0A, 0x00, 0xC9}, "code length 9 runs past the end of the 5-byte frame"},
  };
  for (const BadFrame& b : cases) {
    SCOPED_TRACE(b.name);
    Vram vram{};
    FrameCheck c;
    EXPECT_EQ(why(check_frame(b.bytes, vram, at_interrupt, c)), b.error);
  }
}

TEST(CheckFrame, NamesEveryWayAFrameFailsToRunCleanly) {
  const BadFrame cases[] = {
      {"endless loop", {0x07, 0x00, 0x00, 0x00, 0x18, 0xFE, 0xC9},
       "the code did not return within the 768 steps (256 per code byte) that a frame's loops allow"},
      {"wrong cycles", {0x05, 0x00, 0x0B, 0x00, 0xC9}, "the header says 11 cycles, the code took 10"},
      {"unused data", {0x05, 0x00, 0x0A, 0x00, 0xC9, 0x42}, "the code took 0 data bytes of 1"},
      {"stack moved", {0x06, 0x00, 0x14, 0x00, 0xC1, 0xC9}, "the code returned with the stack moved"},
      {"register write", {0x0B, 0x00, 0x27, 0x00, 0x3E, 0x87, 0xD3, 0x02, 0xD3, 0x02, 0xC9},
       "the code wrote 1 VDP registers"},
  };
  for (const BadFrame& b : cases) {
    SCOPED_TRACE(b.name);
    Vram vram{};
    FrameCheck c = checked(b.bytes, vram);
    ASSERT_FALSE(c.clean());
    EXPECT_EQ(c.problems.front(), b.error);
  }
}

// Hostile code is stopped as soon as it has run longer, or written more, than any frame can: its run and its
// records stay small whatever it does.
TEST(CheckFrame, RunsAreBoundedByTheFramesSizeAndVram) {
  struct Hostile {
    const char* name;
    Bytes bytes;
    std::size_t max_writes;
    long max_cycles;
    const char* problem;
  };
  Bytes otir_loop = {0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0xED, 0xB3, 0x18, 0xFA};
  otir_loop.resize(otir_loop.size() + 200, 0x00);  // code never reached: a larger frame, a longer bound
  otir_loop.push_back(0xC9);
  otir_loop[0] = static_cast<Byte>(otir_loop.size());
  const Hostile cases[] = {
      // OUT (C),A; JR -4: a write every 24 cycles, for ever; 5 code bytes allow 1280 steps.
      {"write loop", {0x09, 0x00, 0x00, 0x00, 0xED, 0x79, 0x18, 0xFC, 0xC9}, 640, 1280 * 12,
       "the code did not return within the 1280 steps (256 per code byte) that a frame's loops allow"},
      // LD B,0; OTIR, again and again: 256 writes per pass, more than VRAM holds long before the steps run out.
      {"OTIR loop", otir_loop, 16385, 16385 * 21 + 2000, "the code wrote more bytes than the 16384 of VRAM"},
      // HALT with interrupts off: the CPU stays on it.
      {"halt", {0x06, 0x00, 0x00, 0x00, 0x76, 0xC9}, 0, 2 * 256 * 4,
       "the code did not return within the 512 steps (256 per code byte) that a frame's loops allow"},
  };
  for (const Hostile& h : cases) {
    SCOPED_TRACE(h.name);
    Vram vram{};
    const FrameCheck c = checked(h.bytes, vram);
    ASSERT_FALSE(c.clean());
    EXPECT_EQ(c.problems.front(), h.problem);
    EXPECT_LE(c.run.writes.size(), h.max_writes);
    EXPECT_LE(c.run.cycles, h.max_cycles);
  }
}

// The longest legal loops: four of 256 passes of EX (SP),HL, the slowest instruction per byte, fit the bound.
TEST(CheckFrame, FramesOfLongLoopsStillReturn) {
  auto vc = std::make_unique<VdpCompressor>();
  wait_past_fast_time(*vc);
  wait_past_fast_time(*vc);
  vc->finish();
  Vram vram{};
  const FrameCheck c = checked(frame_of(*vc), vram);
  EXPECT_TRUE(c.run.returned);
}

// The reader takes a record at a time, however the bytes come: whole, or a byte per read as a slow pipe gives them.
TEST(StreamReader, FramesFollowTheirLengths) {
  const Bytes stream{0x05, 0x00, 0x05, 0x00, 0x0A, 0x00, 0xC9, 0x01, 0x00, 0x77};
  const auto byte_by_byte = [&stream, at = std::size_t{0}](std::span<Byte> buffer) mutable -> long {
    if (at == stream.size() || buffer.empty()) return 0;
    buffer[0] = stream[at++];
    return 1;
  };
  for (StreamReader reader : {StreamReader(StreamReader::bytes(stream)), StreamReader(byte_by_byte)}) {
    const auto next = [&reader] {
      const Result<StreamReader::Next> n = reader.next();
      EXPECT_EQ(why(n), "");
      return n.ok() ? std::optional(*n) : std::nullopt;
    };
    ASSERT_EQ(next(), StreamReader::Next::frame);
    EXPECT_EQ(reader.frame().size(), 5u);
    ASSERT_EQ(next(), StreamReader::Next::frame);
    ASSERT_EQ(reader.frame().size(), 1u);
    EXPECT_EQ(reader.frame()[0], 0x77);
    EXPECT_EQ(next(), StreamReader::Next::end);
    EXPECT_EQ(reader.frames(), 2u);
  }
  const struct {
    Bytes stream;
    const char* error;
  } broken[] = {
      {{0x05, 0x00, 0x05}, "frame 1 of 5 bytes runs past the end of the stream"},
      {{0x01, 0x00, 0x05, 0x07}, "stream ends inside the length of frame 2"},
      {{}, "stream holds no frames"},
  };
  for (const auto& c : broken) {
    StreamReader reader(StreamReader::bytes(c.stream));
    EXPECT_EQ(why(reader.read_to_end()), c.error);
    EXPECT_FALSE(reader.unreadable());
  }
  StreamReader failing([](std::span<Byte>) -> long {
    errno = EIO;
    return -1;
  });
  EXPECT_EQ(why(failing.next()), "Input/output error");
  EXPECT_TRUE(failing.unreadable());
}

// A first record naming the machine is read for machine() and is no frame; the same record later is a frame.
TEST(StreamReader, PassesOverTheMachineTagThatComesFirst) {
  const Machine msx = *parse_machine("msx1-ntsc");
  const auto record = [](const Bytes& frame) {
    Bytes r{static_cast<Byte>(frame.size() & 0xFF), static_cast<Byte>(frame.size() >> 8)};
    r.insert(r.end(), frame.begin(), frame.end());
    return r;
  };
  const auto joined = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Bytes tag = record(machine_tag_frame(msx)), frame = record({0x05, 0x00, 0x0A, 0x00, 0xC9, 0x77});
  Bytes broken_tag = tag;
  broken_tag.back() = '?';
  const struct {
    const char* name;
    Bytes stream;
    std::size_t frames;
    std::optional<Machine> machine;
    const char* error;
  } cases[] = {
      {"tagged", joined({tag, frame, frame}), 2, msx, ""},
      {"untagged", joined({frame, frame}), 2, std::nullopt, ""},
      {"a tag second is a frame", joined({frame, tag}), 2, std::nullopt, ""},
      {"only a tag", tag, 0, msx, "stream holds no frames"},
      {"a broken tag", joined({broken_tag, frame}), 0, std::nullopt,
       "its machine tag names no machine: \"msx1-nts?\" is neither a preset (4mhz-50hz, 3.58mhz-60hz, "
       "3.58mhz-50hz, 3.58mhz-60hz-m1, 3.58mhz-50hz-m1, msx1-ntsc, msx1-pal, sg1000) nor KEY=VALUE"},
      {"a tag and a broken frame", joined({tag, {0x05, 0x00, 0x05}}), 0, msx,
       "frame 1 of 5 bytes runs past the end of the stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamReader reader(StreamReader::bytes(c.stream));
    EXPECT_EQ(why(reader.read_to_end()), c.error);
    EXPECT_EQ(reader.frames(), c.frames);
    EXPECT_EQ(reader.machine(), c.machine);
  }
  // Started ahead, the machine is known before the first frame, which next() then gives.
  const Bytes stream = joined({tag, frame});
  StreamReader reader(StreamReader::bytes(stream));
  EXPECT_EQ(why(reader.start()), "");
  EXPECT_EQ(reader.machine(), msx);
  EXPECT_EQ(reader.frames(), 0u);
  ASSERT_EQ(why(reader.next()), "");
  EXPECT_EQ(reader.frame().back(), 0x77);
  EXPECT_EQ(reader.frames(), 1u);
}

TEST(VramPicture, SolidPatternsAndPatternRows) {
  Vram vram{};
  fill_solid_patterns(vram);
  // Top-left cell of the picture (row 8, column 4): solid colour 7. The cell to its right: pattern 1 of bank 1,
  // whose top row shows 1010 0000 in colours 0xA3.
  vram[0x1904] = 247;
  vram[0x1905] = 1;
  vram[0x0800 + 8] = 0xA0;
  vram[0x2800 + 8] = 0xA3;
  const Bitmap picture = vram_picture(vram);
  ASSERT_EQ(picture.width(), 192);
  ASSERT_EQ(picture.height(), 128);
  const Byte* top = picture.row(127);
  EXPECT_EQ(top[0], 7);
  EXPECT_EQ(top[7], 7);
  EXPECT_EQ(picture.row(120)[7], 7);
  const Byte expected[8] = {0xA, 3, 0xA, 3, 3, 3, 3, 3};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(top[8 + x], expected[x]) << x;
  EXPECT_EQ(picture.row(126)[8], 0);  // the next row of pattern 1 is all zero
}
}  // namespace
