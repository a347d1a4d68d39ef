/*
 * Checks the exact Z80 bytes and cycle counts that VdpCompressor emits. The tests call its
 * emitting methods in sequence and read its state back: the code buffer, the tracked values of A
 * and A', the cycle total and the record of the last delay. That state links the calls, since a
 * load depends on what A holds and may take over the cycles of a delay just before it. finish then
 * closes a frame with RET, data and header.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compiler/vdp/compressor/vdp_compressor.h"

namespace {
using Bytes = std::vector<Byte>;

// n_opcodes counts the four header bytes too and starts at 4, so a compressor that has emitted
// nothing gives an empty result.
Bytes code_of(const VdpCompressor& vc) { return Bytes(vc.code.begin() + 4, vc.code.begin() + vc.n_opcodes); }

struct LoadCase {
  const char* name;
  Byte a, a_p, n;
  Bytes code;
};

TEST(LoadA, TakesTheFirstOneByteFormThatFitsElseLdAn) {
  // A' holds 33h in the "xor a" case because with 0 there the exchange, which is tried first,
  // would give the zero. C, D and E stand at 1, 2 and 4: from 50h, ADD A,D gives 52h and SUB E
  // gives 4Ch.
  const LoadCase cases[] = {
      {"same value", 0x50, 0x00, 0x50, {}},
      {"ex af,af'", 0x50, 0x33, 0x33, {0x08}},
      {"xor a", 0x50, 0x33, 0x00, {0xAF}},
      {"inc a", 0x05, 0x00, 0x06, {0x3C}},
      {"dec a", 0x50, 0x00, 0x4F, {0x3D}},
      {"cpl", 0x50, 0x00, 0xAF, {0x2F}},
      {"rlca", 0x81, 0x00, 0x03, {0x07}},
      {"rrca", 0x81, 0x00, 0xC0, {0x0F}},
      {"add a,a", 0x90, 0x00, 0x20, {0x87}},
      {"ld a,c", 0x50, 0x00, 0x01, {0x79}},
      {"ld a,d", 0x50, 0x00, 0x02, {0x7A}},
      {"ld a,e", 0x50, 0x00, 0x04, {0x7B}},
      {"add a,d", 0x50, 0x00, 0x52, {0x82}},
      {"add a,e", 0x50, 0x00, 0x54, {0x83}},
      {"sub d", 0x50, 0x00, 0x4E, {0x92}},
      {"sub e", 0x50, 0x00, 0x4C, {0x93}},
      {"ld a,n", 0x00, 0x00, 0x05, {0x3E, 0x05}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto vc = std::make_unique<VdpCompressor>();
    vc->reg_a = c.a;
    vc->reg_a_p = c.a_p;
    vc->z80_ld_a(c.n);
    EXPECT_EQ(code_of(*vc), c.code);
    EXPECT_EQ(vc->reg_a, c.n);
    EXPECT_EQ(vc->n_cycles, c.code.empty() ? 0 : c.code.size() == 1 ? 4 : 7);
    EXPECT_EQ(vc->n_lit_4, c.code.size() == 1 ? 1 : 0);
    EXPECT_EQ(vc->n_lit_null, c.code.empty() ? 1 : 0);
  }
}

// XOR A would also make the zero in one byte but lose 40h; the exchange keeps it in A', so the
// third load is one byte too.
TEST(LoadA, ExchangeKeepsTheOldValueInTheAlternateRegister) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->z80_ld_a(0x40);
  vc->z80_ld_a(0x00);  // EX AF,AF': A' holds 0 at entry
  EXPECT_EQ(vc->reg_a_p, 0x40);
  vc->z80_ld_a(0x40);  // EX AF,AF' again
  EXPECT_EQ(vc->reg_a_p, 0x00);
  EXPECT_EQ(code_of(*vc), (Bytes{0x3E, 0x40, 0x08, 0x08}));
}

TEST(LoadA, SequenceFromZero) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->z80_ld_a(5);
  vc->z80_ld_a(6);
  EXPECT_EQ(code_of(*vc), (Bytes{0x3E, 0x05, 0x3C}));
}

TEST(LoadA, TakesThePlaceOfAPendingDelay) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->z80_delay(21);
  EXPECT_EQ(code_of(*vc), (Bytes{0xC5, 0xC1}));
  // The load removes the PUSH BC and POP BC, spends 7 cycles itself and fills the other 14 with
  // two CP (HL), so the total stays 21.
  vc->z80_ld_a(0x55);
  EXPECT_EQ(code_of(*vc), (Bytes{0x3E, 0x55, 0xBE, 0xBE}));
  EXPECT_EQ(vc->n_cycles, 21);

  // From 21 cycles the short form would leave 17 (taking 18): LD A,n wins even where a short form exists.
  vc = std::make_unique<VdpCompressor>();
  vc->z80_delay(21);
  vc->z80_ld_a(1);
  EXPECT_EQ(code_of(*vc), (Bytes{0x3E, 0x01, 0xBE, 0xBE}));
  EXPECT_EQ(vc->n_lit_4, 0);

  // From 16 both leave a delay that wastes nothing: the short form wins.
  vc = std::make_unique<VdpCompressor>();
  vc->z80_delay(16);
  // LD A,E takes 4 cycles and INC BC, DEC BC the other 12; LD A,n would leave 9, which also has an
  // exact sequence.
  vc->z80_ld_a(4);
  EXPECT_EQ(code_of(*vc), (Bytes{0x7B, 0x03, 0x0B}));
  EXPECT_EQ(vc->n_cycles, 16);
  EXPECT_EQ(vc->n_lit_4, 1);
}

// LD B,A serves when A holds the value and LD B,E for 4, while 0 takes two bytes, even when B
// already holds it. No form changes A, so reg_a stays 7.
TEST(LoadB, ShortFormsFoldIntoADelayAndLeaveATracked) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->z80_ld_a(7);
  vc->z80_ld_b(7);  // LD B,A
  vc->z80_ld_b(4);  // LD B,E
  vc->z80_ld_b(0);  // LD B,0
  vc->z80_delay(21);
  vc->z80_ld_b(0);  // folded: LD B,0 and 14 cycles
  EXPECT_EQ(code_of(*vc), (Bytes{0x3E, 0x07, 0x47, 0x43, 0x06, 0x00, 0x06, 0x00, 0xBE, 0xBE}));
  EXPECT_EQ(vc->reg_a, 7);
  EXPECT_EQ(vc->n_cycles, 7 + 4 + 4 + 7 + 21);
}

TEST(Rotations, MoveTheOuterBitAround) {
  EXPECT_EQ(rlca(0x81), 0x03);
  EXPECT_EQ(rrca(0x81), 0xC0);
  EXPECT_EQ(rlca(0x40), 0x80);
  EXPECT_EQ(rrca(0x02), 0x01);
}

struct DelayCase {
  int n;
  Bytes code;
  int cycles;
};

// Lengths with no exact sequence round up, as 17 to 18. The fillers keep A and BC: DEC BC undoes
// INC BC, and POP BC undoes PUSH BC. For 9 cycles CP A must come first: it sets the zero flag, so
// RET NZ is not taken and costs 5 after its 4.
TEST(Delay, ShortestSequenceForEachLength) {
  const DelayCase cases[] = {
      {0, {}, 0},
      {-3, {}, 0},
      {1, {0x00}, 4},
      {4, {0x00}, 4},
      {5, {0xBE}, 7},
      {7, {0xBE}, 7},
      {8, {0x00, 0x00}, 8},
      {9, {0xBF, 0xC0}, 9},
      {10, {0xDD, 0x23}, 10},
      {11, {0xBE, 0x00}, 11},
      {12, {0x03, 0x0B}, 12},
      {13, {0x00, 0xBF, 0xC0}, 13},
      {14, {0xBE, 0xBE}, 14},
      {15, {0xDD, 0x29}, 15},
      {16, {0x03, 0x0B, 0x00}, 16},
      {17, {0xBE, 0xBE, 0x00}, 18},
      {18, {0xBE, 0xBE, 0x00}, 18},
      {19, {0xBE, 0x03, 0x0B}, 19},
      {20, {0x03, 0x0B, 0x00, 0x00}, 20},
      {21, {0xC5, 0xC1}, 21},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.n);
    auto vc = std::make_unique<VdpCompressor>();
    vc->z80_delay(c.n);
    EXPECT_EQ(code_of(*vc), c.code);
    EXPECT_EQ(vc->n_cycles, c.cycles);
    EXPECT_EQ(wasted_delay(c.n), c.n > 0 ? c.cycles - c.n : 0);
    EXPECT_EQ(vc->n_opcodes_delay, static_cast<int>(c.code.size()));
    vc->z80_undelay();
    EXPECT_EQ(vc->n_opcodes, 4);
    EXPECT_EQ(vc->n_cycles, 0);
  }
  EXPECT_EQ(wasted_delay(17), 1);
  EXPECT_EQ(wasted_delay(2), 2);
}

// z80_undelay takes back a delay only while no instruction follows it: after the NOP the 21 cycles
// stay, but the 10-cycle INC IX goes, as data bytes are kept apart from the code.
TEST(Delay, AnyOtherInstructionEndsTheRecord) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->z80_delay(21);
  vc->emit(0x00, 4);
  vc->z80_undelay();
  EXPECT_EQ(code_of(*vc), (Bytes{0xC5, 0xC1, 0x00}));
  vc->z80_delay(10);
  vc->emitdata(0x12);  // data bytes leave the record alone
  vc->z80_undelay();
  EXPECT_EQ(code_of(*vc), (Bytes{0xC5, 0xC1, 0x00}));
}

TEST(DelayDeathTest, BeyondTheTableEndsTheProgram) {
  EXPECT_EXIT(VdpCompressor().z80_delay(22), testing::ExitedWithCode(2),
              "^velmora: don't know how to delay 22 cycles\n$");
  EXPECT_EXIT(wasted_delay(30), testing::ExitedWithCode(2), "^velmora: never need to delay 30 cycles\n$");
}

// addr holds the address last sent and is updated by the call. From 0800h to 0801h only the low
// byte 01h goes out, made by INC A from 0; asking for the same address again emits nothing.
TEST(VdpAddress, SendsTheHighByteOnlyWhenItChanges) {
  auto vc = std::make_unique<VdpCompressor>();
  int addr = 0x0800;
  vc->set_vdp_addr(0x0801, addr);
  EXPECT_EQ(code_of(*vc), (Bytes{0x3C, 0xD3, 0x02}));
  EXPECT_EQ(addr, 0x0801);
  vc->set_vdp_addr(0x0801, addr);
  EXPECT_EQ(vc->n_opcodes, 7);

  vc = std::make_unique<VdpCompressor>();
  // -1 matches no address, so both bytes go out, low byte first; the high byte 28h carries the
  // VDP's write flag 40h, which makes 68h.
  addr = -1;
  vc->set_vdp_addr(0x2800, addr);  // low byte 0 is already in A
  EXPECT_EQ(code_of(*vc), (Bytes{0xD3, 0x02, 0x3E, 0x68, 0xD3, 0x02}));
  EXPECT_EQ(vc->n_cycles, 11 + 7 + 11);
}

// The header is two little-endian words: the length of header and code, here 5, and the cycles,
// here 10 for the RET that finish adds.
TEST(Finish, EmptyFrameIsHeaderAndRet) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->finish();
  const auto frame = vc->compressed_frame();
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), (Bytes{0x05, 0x00, 0x0A, 0x00, 0xC9}));
}

TEST(Finish, AppendsTheDataAndCapsTheCycles) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->emit(0xED, 0xA3, 16);
  vc->emitdata(0x42);
  // The total no longer fits 16 bits, so the header says 65535. Its length word, 8, leaves out the
  // data byte and so gives the offset where the data starts.
  vc->emit(0x00, 70000);
  vc->finish();
  const auto frame = vc->compressed_frame();
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), (Bytes{0x08, 0x00, 0xFF, 0xFF, 0xED, 0xA3, 0x00, 0xC9, 0x42}));
  EXPECT_EQ(vc->get_compressed_data_length(), 9);
}

TEST(SizeLimitDeathTest, CodeAndDataNeverOverrunTheirBuffers) {
  const auto fill_code = [] {
    auto vc = std::make_unique<VdpCompressor>();
    // This leaves room for one byte, and the two-byte instruction after the loop does not fit.
    for (int k = 4; k < vc_code_limit - 1; ++k) vc->emit(0x00, 4);
    vc->emit(0xED, 0xA3, 16);
  };
  EXPECT_EXIT(fill_code(), testing::ExitedWithCode(2), "^velmora: compressed video exceeds allowable size limit\n$");
  const auto fill_data = [] {
    auto vc = std::make_unique<VdpCompressor>();
    for (int k = 0; k <= vc_data_limit; ++k) vc->emitdata(0x11);
  };
  EXPECT_EXIT(fill_data(), testing::ExitedWithCode(2), "^velmora: compressed video exceeds allowable size limit\n$");
}

TEST(Finish, OnlyWarnsWhenCodeAndDataExceedTheLimitTogether) {
  auto vc = std::make_unique<VdpCompressor>();
  // Code and data each stay within their own buffer; only their sum, 30001 bytes with header and
  // RET plus 15000, is too long, and the frame is still put together whole.
  for (int k = 4; k < 30000; ++k) vc->emit(0x00, 4);
  for (int k = 0; k < 15000; ++k) vc->emitdata(static_cast<Byte>(k));
  testing::internal::CaptureStderr();
  vc->finish();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmora: compressed video exceeds allowable size limit\n");
  EXPECT_EQ(vc->get_compressed_data_length(), 30001 + 15000);
  EXPECT_EQ(vc->compressed_frame()[30001 + 14999], static_cast<Byte>(14999));
}

TEST(Timings, FrameLoopFigures) {
  auto vc = std::make_unique<VdpCompressor>();
  EXPECT_EQ(vc->t_safe, vc->t_fast);  // until the owner sets the timings
  // A display frame is 4000000 / 50 = 80000 cycles over 312 lines: 120 lines take 30769, 184 take
  // 47179 and one takes 256, each rounded down.
  vc->set_timings(4000000, 50, 120, 184, 312);
  EXPECT_EQ(vc->t_fast, 30769);
  EXPECT_EQ(vc->t_safe, 47179);
  EXPECT_EQ(vc->t_scan, 256);
}

TEST(Stats, ReportLines) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->finish();
  EXPECT_EQ(vc->stats_text(),
            "stepback=0 lit(null=0,4=0) pat(same=0,rep=0,seq=0,lit=0) data(solid=0,same=0,rep=0,lit=0) "
            "out(c=5,d=0,c+d=5,T=10)\n");
  EXPECT_EQ(vc->stats_summary_text(), "out(c+d=5,T=10)\n");
  vc->timing_warning = vc->timing_error = true;
  vc->n_lit_4 = 3;
  EXPECT_EQ(vc->stats_text(),
            "stepback=0 lit(null=0,4=3) pat(same=0,rep=0,seq=0,lit=0) data(solid=0,same=0,rep=0,lit=0) "
            "out(c=5,d=0,c+d=5,T=10,WARNING,ERROR)\n");
  EXPECT_EQ(vc->stats_summary_text(), "out(c+d=5,T=10,WARNING,ERROR)\n");
  testing::internal::CaptureStdout();
  vc->stats();
  vc->stats_summary();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), vc->stats_text() + vc->stats_summary_text());
}
}  // namespace
