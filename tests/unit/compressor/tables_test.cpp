#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "chip/vdp_chip.h"
#include "compressor/compress_frame.h"
#include "compressor/vdp_compressor.h"

namespace {
using Bytes = std::vector<Byte>;

// The code from byte `from` on (after the 4 header bytes unless told).
Bytes code_of(const VdpCompressor& vc, std::size_t from = vc_header_bytes) {
  const auto code = vc.code();
  return Bytes(code.begin() + static_cast<long>(from), code.end());
}

// The OUTI data of a finished frame: what follows its code, whose length the header gives.
Bytes data_of(const VdpCompressor& vc) {
  const auto frame = vc.compressed_frame();
  return Bytes(frame.begin() + (frame[0] | frame[1] << 8), frame.end());
}

// One half of each table and its copy, all zero: every name shows its own pattern.
struct Half {
  std::array<Byte, 192> names{}, names_prev{};
  std::array<Byte, 1536> bytes{}, prev{};
  Half() {
    for (int cn = 0; cn < 192; ++cn) names[cn] = names_prev[cn] = static_cast<Byte>(cn);
  }
};

struct TablesTest : testing::Test {
  std::unique_ptr<VdpCompressor> vc = std::make_unique<VdpCompressor>();
  Half half;
  // Code entered at the frame interrupt: cycles from entry are cycles from the interrupt.
  // Where the code under test starts: after what came before.
  std::size_t from = vc_header_bytes;
  void SetUp() override {
    vc->set_timings(4000000, 50, 120, 184, 312);
    vc->set_machine(Machine{.entry_latency = 0});
  }
  // Code that takes the time up to `cycles` and writes nothing (one byte, 00).
  void wait_until(int cycles) {
    vc->emit(0x00, cycles - vc->n_cycles());
    from = vc->code().size();
  }
  Bytes code() const { return code_of(*vc, from); }
  void names() { vc->compress_patnam(192, 64, half.names.data(), half.names_prev.data(), 0x1904); }
  void generator(PatternPass pass) {
    vc->compress_patgen(192, 64, half.names.data(), half.bytes.data(), half.prev.data(), 0x0800, pass);
  }
  void colours(PatternPass pass) {
    vc->compress_patcol(192, 64, half.names.data(), half.bytes.data(), half.prev.data(), 0x2800, pass);
  }
};

TEST_F(TablesTest, EqualTablesGiveTheEmptyFrame) {
  names();
  generator(PatternPass::quick);
  colours(PatternPass::full);
  vc->finish();
  const auto frame = vc->compressed_frame();
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), (Bytes{0x05, 0x00, 0x0A, 0x00, 0xC9}));
  EXPECT_EQ(vc->table_counts().n_pat_same, 192);
  EXPECT_EQ(vc->table_counts().n_same, 2 * 1536);
}

TEST_F(TablesTest, AscendingNamesTakeIncA) {
  half.names_prev.fill(0);
  half.names.fill(0);
  for (int k = 0; k < 4; ++k) half.names[k] = static_cast<Byte>(10 + k);
  names();
  EXPECT_EQ(code(), (Bytes{0x7B, 0xD3, 0x02, 0x3E, 0x59, 0xD3, 0x02,  // address 0x1904
                                 0x3E, 0x0A, 0xD3, 0x01,                    // 10
                                 0x3C, 0xD3, 0x01, 0x3C, 0xD3, 0x01, 0x3C, 0xD3, 0x01}));
  EXPECT_EQ(vc->table_counts().n_pat_seq, 4);
  EXPECT_EQ(half.names_prev, half.names);
}

TEST_F(TablesTest, NameRunsStopAtTheEndOfTheCharacterRow) {
  for (int k = 22; k < 26; ++k) half.names[k] = 250;  // two at the end of row 0, two at the start of row 1
  half.names[100] = 7;                                  // a lone name (row 4, column 4): literal
  names();
  EXPECT_EQ(code(), (Bytes{0x3E, 0x1A, 0xD3, 0x02, 0x3E, 0x59, 0xD3, 0x02,  // 0x1904 + 22
                                 0x3E, 0xFA, 0xD3, 0x01, 0xD3, 0x01,              // 250, 250
                                 0x3E, 0x24, 0xD3, 0x02,                          // 0x1924: the page stays
                                 0x3E, 0xFA, 0xD3, 0x01, 0xD3, 0x01,              // 250, 250
                                 0x3E, 0x88, 0xD3, 0x02, 0xED, 0xA3}));           // 0x1904 + 4 * 32 + 4: OUTI
  EXPECT_EQ(vc->table_counts().n_pat_rep, 4);
  EXPECT_EQ(vc->table_counts().n_pat_lit, 1);
  EXPECT_EQ(half.names_prev, half.names);
  vc->finish();
  EXPECT_EQ(data_of(*vc), Bytes{7});
}

TEST_F(TablesTest, LongRunAfterFastTimeWritesOnceThenLoops) {
  for (int k = 0; k < 300; ++k) half.bytes[k] = 0x77;
  wait_until(vc->timings().t_fast);
  generator(PatternPass::quick);
  EXPECT_EQ(code(), (Bytes{0xD3, 0x02, 0x3E, 0x48, 0xD3, 0x02,  // address 0x0800
                                 0x3E, 0x77, 0xD3, 0x01,              // the first byte
                                 0x06, 0x00, 0xBE, 0xBE,              // its delay, with LD B,0 inside
                                 0xED, 0x79, 0x00, 0x05, 0x20, 0xFA, 0xC0,
                                 0x06, 0x2B, 0xED, 0x79, 0x00, 0x05, 0x20, 0xFA, 0xC0}));
  EXPECT_EQ(vc->n_cycles() - vc->timings().t_fast, 11 + 7 + 11 + 7 + 11 + 21 + 32 * 256 + 7 + 32 * 43);
  EXPECT_EQ(vc->table_counts().n_rep, 300);
  EXPECT_EQ(half.prev, half.bytes);
}

TEST_F(TablesTest, ShortRunsAfterFastTimeAreSpacedByDelays) {
  half.bytes[0] = half.bytes[1] = 0x35;
  wait_until(vc->timings().t_fast);
  colours(PatternPass::quick);
  EXPECT_EQ(code(), (Bytes{0xD3, 0x02, 0x3E, 0x68, 0xD3, 0x02, 0x3E, 0x35,  //
                                 0xD3, 0x01, 0xC5, 0xC1, 0xD3, 0x01, 0xC5, 0xC1}));
}

TEST_F(TablesTest, RunsBeforeFastTimeGoBackToBack) {
  half.bytes[0] = half.bytes[1] = 0x35;
  colours(PatternPass::quick);
  EXPECT_EQ(code(), (Bytes{0xD3, 0x02, 0x3E, 0x68, 0xD3, 0x02, 0x3E, 0x35, 0xD3, 0x01, 0xD3, 0x01}));
  EXPECT_FALSE(vc->timing_warning());
}

// The VDP takes an OUT's byte 8 cycles after the instruction starts, and counts from the frame interrupt: a write
// is fast only when that moment comes before t_fast, and the first slow one keeps 32 cycles from the last fast one.
TEST_F(TablesTest, FastWritesEndByTheirPortMomentsCountedFromTheInterrupt) {
  for (const int latency : {0, 40, 86}) {
    SCOPED_TRACE(latency);
    vc = std::make_unique<VdpCompressor>();
    SetUp();
    vc->set_machine(Machine{.entry_latency = latency});
    half = Half{};
    for (int k = 0; k < 4; ++k) half.bytes[k] = 0x35;
    wait_until(vc->timings().t_fast - 60 - latency);
    colours(PatternPass::quick);
    // The second OUT's byte goes out 5 cycles before t_fast, the third would 11 cycles after it: it waits 21.
    EXPECT_EQ(code(), (Bytes{0xD3, 0x02, 0x3E, 0x68, 0xD3, 0x02, 0x3E, 0x35,  //
                                   0xD3, 0x01, 0xD3, 0x01, 0xC5, 0xC1,              //
                                   0xD3, 0x01, 0xC5, 0xC1, 0xD3, 0x01, 0xC5, 0xC1}));
  }
}

TEST_F(TablesTest, LiteralAfterFastTimeLeavesRoomForAnOutNext) {
  half.bytes[0] = 0x12;
  half.bytes[1] = half.bytes[2] = 0x34;
  wait_until(vc->timings().t_fast);
  colours(PatternPass::quick);
  // OUTI, then LD A,0x34 inside the 21 cycles, so the OUT (1),A writes 32 cycles after the OUTI did.
  EXPECT_EQ(code(), (Bytes{0xD3, 0x02, 0x3E, 0x68, 0xD3, 0x02, 0xED, 0xA3, 0x3E, 0x34, 0xBE, 0xBE,  //
                                 0xD3, 0x01, 0xC5, 0xC1, 0xD3, 0x01, 0xC5, 0xC1}));
}

TEST_F(TablesTest, QuickPassLeaves0xFFGeneratorBytesToTheFullPass) {
  half.bytes[5] = 0xFF;
  generator(PatternPass::quick);
  EXPECT_EQ(code(), Bytes{});
  EXPECT_EQ(vc->table_counts().n_solid, 1);
  EXPECT_EQ(half.prev[5], 0);
  generator(PatternPass::full);
  EXPECT_EQ(code(), (Bytes{0x3E, 0x05, 0xD3, 0x02, 0x3E, 0x48, 0xD3, 0x02, 0xED, 0xA3}));
  EXPECT_EQ(half.prev[5], 0xFF);
  vc->finish();
  EXPECT_EQ(data_of(*vc), Bytes{0xFF});
}

TEST_F(TablesTest, QuickPassSkipsSolidCellsByExactlyEightPositions) {
  half.names[1] = 247;                                 // cell 1 (bytes 8 to 15) shows a solid pattern
  for (int k = 0; k < 11; ++k) half.bytes[k] = 0x35;  // a run into the solid cell
  for (int k = 11; k < 24; ++k) half.bytes[k] = 0x12;
  colours(PatternPass::quick);
  // The run ends at byte 10; the skip from 11 lands on 19, in the middle of cell 2.
  for (int k = 0; k < 11; ++k) EXPECT_EQ(half.prev[k], 0x35) << k;
  for (int k = 11; k < 19; ++k) EXPECT_EQ(half.prev[k], 0) << k;
  for (int k = 19; k < 24; ++k) EXPECT_EQ(half.prev[k], 0x12) << k;
  colours(PatternPass::full);
  EXPECT_EQ(half.prev, half.bytes);
}

TEST(Marks, LateAndRiskyWritesPaintTheRunTheyColour) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->set_timings(4000000, 50, 120, 184, 312);
  std::vector<Byte> picture(192 * 64, 0);
  vc->mark_time(picture, 192, 192, 64, 0, vc->timings().t_safe - 1, 0);  // in time
  EXPECT_FALSE(vc->timing_warning());
  vc->mark_time(picture, 192, 192, 64, 200, vc->timings().t_safe, 0);  // row 1 of the half, due 2048 cycles later
  EXPECT_TRUE(vc->timing_warning());
  EXPECT_FALSE(vc->timing_error());
  vc->mark_time(picture, 192, 192, 64, 9, vc->timings().t_safe, 0);  // row 0, byte 1 of pattern 1: due now
  EXPECT_TRUE(vc->timing_error());
  EXPECT_EQ(vc->n_late(), 1);
  // Byte 200 = pattern 25 (cell row 1, column 1), pixel row 0: stored row 63 - 8 = 55, columns 8 and 9.
  EXPECT_EQ(picture[55 * 192 + 8], 13);
  EXPECT_EQ(picture[55 * 192 + 9], 13);
  EXPECT_EQ(picture[55 * 192 + 10], 0);
  // Byte 9 = pattern 1, pixel row 1: stored row 62, columns 8 and 9.
  EXPECT_EQ(picture[62 * 192 + 8], 15);
  EXPECT_EQ(picture[62 * 192 + 9], 15);
  vc->mark_time({}, 192, 192, 64, 0, vc->timings().t_safe, 0);  // no picture: counted, nothing to mark
  EXPECT_EQ(vc->n_late(), 2);
}

// The bottom half's rows are drawn 64 lines after the top half's: its row k is due at t_safe + (8 + k) 8 lines.
TEST(Marks, EachHalfIsDueWhenItsOwnRowsAreDrawn) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->set_machine_timings();
  const VdpTimings t = vc->timings();
  const int bottom = first_picture_row(bottom_half_vram.colours);
  vc->mark_time({}, 192, 192, 64, 0, t.t_safe + 64 * t.t_scan - 1, bottom);  // row 8 of the picture: in time
  EXPECT_TRUE(vc->timing_warning());
  EXPECT_EQ(vc->n_late(), 0);
  vc->mark_time({}, 192, 192, 64, 200, t.t_safe + 72 * t.t_scan - 1, bottom);  // row 9: in time
  EXPECT_EQ(vc->n_late(), 0);
  vc->mark_time({}, 192, 192, 64, 200, t.t_safe + 72 * t.t_scan, bottom);  // row 9: due now
  EXPECT_EQ(vc->n_late(), 1);
  vc->mark_time({}, 192, 192, 64, 0, t.t_safe + 64 * t.t_scan - 1, 0);  // row 0 of the top half: long due
  EXPECT_EQ(vc->n_late(), 2);
}

TEST(CompressFrame, LateColourBytesAreMarkedInTheirOwnHalf) {
  // Every byte differs from zeroed copies and from its neighbours: thousands of OUTIs, so every colour byte of
  // both halves is late and marked white on the first two pixels of its run.
  std::array<Byte, picture_names> patnam{}, patnam_prev{};
  std::array<Byte, picture_pattern_bytes> patgen{}, patcol{}, patgen_prev{}, patcol_prev{};
  for (int i = 0; i < picture_names; ++i) patnam[i] = static_cast<Byte>(i % 192);
  for (int i = 0; i < picture_pattern_bytes; ++i) {
    patgen[i] = i % 2 ? 0x55 : 0xAA;
    patcol[i] = i % 2 ? 0x12 : 0x34;
  }
  std::vector<Byte> picture(192 * 128, 0);
  auto vc = std::make_unique<VdpCompressor>();
  compress_frame(*vc, {patnam, patgen, patcol}, {patnam_prev, patgen_prev, patcol_prev}, picture.data());
  EXPECT_TRUE(vc->timing_error());
  EXPECT_EQ(vc->n_late(), 3072);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 192; ++x) {
      ASSERT_EQ(picture[y * 192 + x], x % 8 < 2 ? 15 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(patnam_prev, patnam);
  EXPECT_EQ(patgen_prev, patgen);
  EXPECT_EQ(patcol_prev, patcol);
}
}  // namespace
