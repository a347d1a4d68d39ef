#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compressor/compressor_error.h"
#include "compressor/vdp_compressor.h"
#include "compressor/z80_emitter.h"
#include "emulator/z80_machine.h"

namespace {
using Bytes = std::vector<Byte>;

// The code from byte `from` on (after the 4 header bytes unless told).
Bytes code_of(const Z80Emitter& e, std::size_t from = vc_header_bytes) {
  const auto code = e.code();
  return Bytes(code.begin() + static_cast<long>(from), code.end());
}

// Runs code placed at 0 on the emulator with the machine's waits to its end, from registers as a frame finds
// them: BC 1234h, DE 0204h, HL 8000h, A 55h, SP FFF0h.
std::unique_ptr<Z80Machine> run_from_zero(const Bytes& code, Vram& vram, int wait) {
  auto z80 = std::make_unique<Z80Machine>(vram, 1, 2, wait);
  std::ranges::copy(code, z80->memory().begin());
  z80->set_reg(regSP, 0xFFF0);
  z80->set_reg(regBC, 0x1234);
  z80->set_reg(regDE, 0x0204);
  z80->set_reg(regHL, 0x8000);
  z80->set_reg(regAF, 0x5500);
  while (z80->reg(regPC) < static_cast<int>(code.size())) z80->step_instruction();
  return z80;
}

// The message of the CompressorError that f throws, or "" when it throws none.
template <typename F>
std::string error_of(F f) {
  try {
    f();
  } catch (const CompressorError& e) {
    return e.what();
  }
  return "";
}

struct LoadCase {
  const char* name;
  Byte a, a_p, n;
  Bytes code;
};

TEST(LoadA, TakesTheFirstOneByteFormThatFitsElseLdAn) {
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
    auto e = std::make_unique<Z80Emitter>();
    // A' takes a_p by an exchange (it holds 0 at entry), then A takes a.
    if (c.a_p != 0) {
      e->z80_ld_a(c.a_p);
      e->z80_ld_a(0);
    }
    e->z80_ld_a(c.a);
    const std::size_t from = e->code().size();
    const int cycles = e->n_cycles();
    const LoadCounts before = e->load_counts();
    e->z80_ld_a(c.n);
    EXPECT_EQ(code_of(*e, from), c.code);
    EXPECT_EQ(e->reg_a(), c.n);
    EXPECT_EQ(e->n_cycles() - cycles, c.code.empty() ? 0 : c.code.size() == 1 ? 4 : 7);
    EXPECT_EQ(e->load_counts().n_lit_4 - before.n_lit_4, c.code.size() == 1 ? 1 : 0);
    EXPECT_EQ(e->load_counts().n_lit_null - before.n_lit_null, c.code.empty() ? 1 : 0);
  }
}

// Every value of A and every value asked for against the plain rule: the first one-byte form in the order of
// preference that makes it, else LD A,n (A' holds 0x33; C the data port, 1; D = 2, E = 4).
TEST(LoadA, EveryPairOfValuesTakesTheFirstFormThatFits) {
  constexpr Byte a_p = 0x33, c = 1;
  const auto rot_left = [](int a) { return (a << 1) | (a >> 7); };
  const auto rot_right = [](int a) { return (a >> 1) | (a << 7); };
  const auto forms = [&](int a) {
    return std::vector<std::pair<int, Byte>>{
        {a_p, 0x08},    {0, 0xAF},      {a + 1, 0x3C},  {a - 1, 0x3D},  {~a, 0x2F},     {rot_left(a), 0x07},
        {rot_right(a), 0x0F}, {2 * a, 0x87}, {c, 0x79}, {2, 0x7A},      {4, 0x7B},      {a + 2, 0x82},
        {a + 4, 0x83},  {a - 2, 0x92},  {a - 4, 0x93},  {a & 2, 0xA2},  {a & 4, 0xA3},  {a | 2, 0xB2},
        {a | 4, 0xB3},  {a ^ 2, 0xAA},  {a ^ 4, 0xAB}};
  };
  auto e = std::make_unique<Z80Emitter>();
  e->z80_ld_a(a_p);
  e->z80_ld_a(0);  // EX AF,AF': A' takes a_p
  for (int a = 0; a < 256; ++a) {
    if (a == a_p) continue;  // loading it would exchange A' away
    e->z80_ld_a(static_cast<Byte>(a));
    const Z80Emitter::Checkpoint before = e->checkpoint();
    const auto a_forms = forms(a);
    for (int n = 0; n < 256; ++n) {
      Bytes expected;
      if (n != a) {
        expected = {0x3E, static_cast<Byte>(n)};
        for (const auto& [value, op] : a_forms)
          if (static_cast<Byte>(value) == n) {
            expected = {op};
            break;
          }
      }
      e->z80_ld_a(static_cast<Byte>(n));
      ASSERT_EQ(code_of(*e, static_cast<std::size_t>(before.n_opcodes)), expected) << "a " << a << ", n " << n;
      e->rewind(before);
    }
  }
}

TEST(LoadA, ExchangeKeepsTheOldValueInTheAlternateRegister) {
  auto e = std::make_unique<Z80Emitter>();
  e->z80_ld_a(0x40);
  e->z80_ld_a(0x00);  // EX AF,AF': A' holds 0 at entry, and takes 0x40
  e->z80_ld_a(0x40);  // EX AF,AF' again: A' takes 0
  e->z80_ld_a(0x00);  // and again
  EXPECT_EQ(code_of(*e), (Bytes{0x3E, 0x40, 0x08, 0x08, 0x08}));
}

TEST(LoadA, SequenceFromZero) {
  auto e = std::make_unique<Z80Emitter>();
  e->z80_ld_a(5);
  e->z80_ld_a(6);
  EXPECT_EQ(code_of(*e), (Bytes{0x3E, 0x05, 0x3C}));
}

TEST(LoadA, TakesThePlaceOfAPendingDelay) {
  auto e = std::make_unique<Z80Emitter>();
  e->z80_delay(21);
  EXPECT_EQ(code_of(*e), (Bytes{0xC5, 0xC1}));
  e->z80_ld_a(0x55);
  EXPECT_EQ(code_of(*e), (Bytes{0x3E, 0x55, 0xBE, 0xBE}));
  EXPECT_EQ(e->n_cycles(), 21);

  // From 21 cycles the short form would leave 17 (taking 18): LD A,n wins even where a short form exists.
  e = std::make_unique<Z80Emitter>();
  e->z80_delay(21);
  e->z80_ld_a(1);
  EXPECT_EQ(code_of(*e), (Bytes{0x3E, 0x01, 0xBE, 0xBE}));
  EXPECT_EQ(e->load_counts().n_lit_4, 0);

  // From 16 both leave a delay that wastes nothing: the short form wins.
  e = std::make_unique<Z80Emitter>();
  e->z80_delay(16);
  e->z80_ld_a(4);
  EXPECT_EQ(code_of(*e), (Bytes{0x7B, 0x03, 0x0B}));
  EXPECT_EQ(e->n_cycles(), 16);
  EXPECT_EQ(e->load_counts().n_lit_4, 1);
}

// A load after the checkpoint took the pending delay's place: rewinding gives the delay back, with A, the data
// and the cycles, so that a load after the rewind folds into it again.
TEST(Rewind, DropsEverythingAfterTheCheckpoint) {
  auto e = std::make_unique<Z80Emitter>();
  e->z80_delay(21);
  const Z80Emitter::Checkpoint checkpoint = e->checkpoint();
  e->z80_ld_a(0x55);
  e->write_data(z80::outi);
  e->emitdata(0x99);
  e->rewind(checkpoint);
  EXPECT_EQ(code_of(*e), (Bytes{0xC5, 0xC1}));
  EXPECT_EQ(e->n_cycles(), 21);
  EXPECT_EQ(e->n_data(), 0);
  EXPECT_EQ(e->reg_a(), 0);
  e->z80_ld_a(0x66);
  EXPECT_EQ(code_of(*e), (Bytes{0x3E, 0x66, 0xBE, 0xBE}));
  EXPECT_EQ(e->n_cycles(), 21);
}

TEST(LoadB, ShortFormsFoldIntoADelayAndLeaveATracked) {
  auto e = std::make_unique<Z80Emitter>();
  e->z80_ld_a(7);
  e->z80_ld_b(7);  // LD B,A
  e->z80_ld_b(4);  // LD B,E
  e->z80_ld_b(0);  // LD B,0
  e->z80_delay(21);
  e->z80_ld_b(0);  // folded: LD B,0 and 14 cycles
  EXPECT_EQ(code_of(*e), (Bytes{0x3E, 0x07, 0x47, 0x43, 0x06, 0x00, 0x06, 0x00, 0xBE, 0xBE}));
  EXPECT_EQ(e->reg_a(), 7);
  EXPECT_EQ(e->n_cycles(), 7 + 4 + 4 + 7 + 21);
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
    auto e = std::make_unique<Z80Emitter>();
    e->emit(0x00, 4);
    e->z80_delay(c.n);
    EXPECT_EQ(code_of(*e, vc_header_bytes + 1), c.code);
    EXPECT_EQ(e->n_cycles(), 4 + c.cycles);
    EXPECT_EQ(wasted_delay(c.n), c.n > 0 ? c.cycles - c.n : 0);
    e->z80_undelay();  // takes back the delay, and only the delay
    EXPECT_EQ(code_of(*e), Bytes{0x00});
    EXPECT_EQ(e->n_cycles(), 4);
  }
  EXPECT_EQ(wasted_delay(17), 1);
  EXPECT_EQ(wasted_delay(2), 2);
}

TEST(Delay, AnyOtherInstructionEndsTheRecord) {
  auto e = std::make_unique<Z80Emitter>();
  e->z80_delay(21);
  e->emit(0x00, 4);
  e->z80_undelay();
  EXPECT_EQ(code_of(*e), (Bytes{0xC5, 0xC1, 0x00}));
  e->z80_delay(10);
  e->emitdata(0x12);  // data bytes leave the record alone
  e->z80_undelay();
  EXPECT_EQ(code_of(*e), (Bytes{0xC5, 0xC1, 0x00}));
}

TEST(Delay, BeyondTheTableIsAnError) {
  auto vc = std::make_unique<VdpCompressor>();
  EXPECT_EQ(error_of([&] { vc->z80_delay(22); }), "don't know how to delay 22 cycles");
  EXPECT_EQ(error_of([] { wasted_delay(30); }), "never need to delay 30 cycles");
  vc->finish();  // nothing of the refused delay was emitted
  const auto frame = vc->compressed_frame();
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), (Bytes{0x05, 0x00, 0x0A, 0x00, 0xC9}));
}

TEST(VdpAddress, SendsTheHighByteOnlyWhenItChanges) {
  auto e = std::make_unique<Z80Emitter>();
  int addr = 0x0800;
  e->set_vdp_addr(0x0801, addr);
  EXPECT_EQ(code_of(*e), (Bytes{0x3C, 0xD3, 0x02}));
  EXPECT_EQ(addr, 0x0801);
  e->set_vdp_addr(0x0801, addr);
  EXPECT_EQ(e->code().size(), 7u);

  e = std::make_unique<Z80Emitter>();
  addr = -1;
  e->set_vdp_addr(0x2800, addr);  // low byte 0 is already in A
  EXPECT_EQ(code_of(*e), (Bytes{0xD3, 0x02, 0x3E, 0x68, 0xD3, 0x02}));
  EXPECT_EQ(e->n_cycles(), 11 + 7 + 11);
}

TEST(Finish, EmptyFrameIsHeaderAndRet) {
  auto e = std::make_unique<Z80Emitter>();
  e->finish();
  const auto frame = e->compressed_frame();
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), (Bytes{0x05, 0x00, 0x0A, 0x00, 0xC9}));
}

TEST(Finish, AppendsTheDataAndCapsTheCycles) {
  auto e = std::make_unique<Z80Emitter>();
  e->emit(0xED, 0xA3, 16);
  e->emitdata(0x42);
  e->emit(0x00, 70000);
  e->finish();
  const auto frame = e->compressed_frame();
  EXPECT_EQ(Bytes(frame.begin(), frame.end()), (Bytes{0x08, 0x00, 0xFF, 0xFF, 0xED, 0xA3, 0x00, 0xC9, 0x42}));
}

TEST(SizeLimit, CodeAndDataNeverOverrunTheirBuffers) {
  const std::string message = "compressed video exceeds allowable size limit";
  auto e = std::make_unique<Z80Emitter>();
  for (int k = vc_header_bytes; k < vc_code_limit - 1; ++k) e->emit(0x00, 4);
  EXPECT_EQ(error_of([&] { e->emit(0xED, 0xA3, 16); }), message);
  EXPECT_EQ(e->code().size(), static_cast<std::size_t>(vc_code_limit - 1));
  EXPECT_EQ(error_of([&] { e->emit(0x00, 4); }), "");  // the last byte still fits

  e = std::make_unique<Z80Emitter>();
  for (int k = 0; k < vc_data_limit; ++k) e->emitdata(0x11);
  EXPECT_EQ(error_of([&] { e->emitdata(0x11); }), message);
  EXPECT_EQ(e->n_data(), vc_data_limit);
}

TEST(Finish, OnlyWarnsWhenCodeAndDataExceedTheLimitTogether) {
  auto e = std::make_unique<Z80Emitter>();
  for (int k = 4; k < 30000; ++k) e->emit(0x00, 4);
  for (int k = 0; k < 15000; ++k) e->emitdata(static_cast<Byte>(k));
  testing::internal::CaptureStderr();
  e->finish();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmora: compressed video exceeds allowable size limit\n");
  EXPECT_EQ(e->compressed_frame().size(), 30001u + 15000u);
  EXPECT_EQ(e->compressed_frame()[30001 + 14999], static_cast<Byte>(14999));
}

TEST(Timings, FrameLoopFigures) {
  auto vc = std::make_unique<VdpCompressor>();
  EXPECT_EQ(vc->timings().t_safe, vc->timings().t_fast);  // until the owner sets the timings
  vc->set_timings(4000000, 50, 120, 184, 312);
  EXPECT_EQ(vc->timings().t_fast, 30769);
  EXPECT_EQ(vc->timings().t_safe, 47179);
  EXPECT_EQ(vc->timings().t_scan, 256);
}

TEST(Stats, ReportLines) {
  auto vc = std::make_unique<VdpCompressor>();
  vc->finish();
  EXPECT_EQ(vc->stats_text(),
            "stepback=0 lit(null=0,4=0) pat(same=0,rep=0,seq=0,lit=0) data(solid=0,same=0,rep=0,lit=0) "
            "out(c=5,d=0,c+d=5,T=10)\n");
  EXPECT_EQ(vc->stats_summary_text(), "out(c+d=5,T=10)\n");

  vc = std::make_unique<VdpCompressor>();
  for (const Byte n : {1, 2, 3}) vc->z80_ld_a(n);  // INC A each time
  vc->z80_ld_a(3);                                  // nothing
  const int t_safe = vc->timings().t_safe;
  vc->mark_time({}, 192, 192, 64, 200, t_safe, 0);  // row 1: after the safe time, in time
  vc->mark_time({}, 192, 192, 64, 0, t_safe, 0);    // row 0: late
  vc->finish();
  EXPECT_EQ(vc->stats_text(),
            "stepback=0 lit(null=1,4=3) pat(same=0,rep=0,seq=0,lit=0) data(solid=0,same=0,rep=0,lit=0) "
            "out(c=8,d=0,c+d=8,T=22,WARNING,ERROR)\n");
  EXPECT_EQ(vc->stats_summary_text(), "out(c+d=8,T=22,WARNING,ERROR)\n");
  testing::internal::CaptureStdout();
  vc->stats();
  vc->stats_summary();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), vc->stats_text() + vc->stats_summary_text());
}

// On a machine that waits on every fetch, each delay is other instructions: run on the emulator with the waits, it
// takes the cycles the emitter counts, at least those asked for and less than a NOP more, and keeps what the
// program keeps (BC, DE, HL, SP, A).
TEST(Delay, OnWaitingMachinesTakesWhatItCounts) {
  for (int wait = 0; wait <= Machine::most_m1_wait; ++wait) {
    for (int n = 1; n <= longest_delay; ++n) {
      SCOPED_TRACE("wait " + std::to_string(wait) + ", delay " + std::to_string(n));
      auto e = std::make_unique<Z80Emitter>();
      e->set_machine(Machine{.m1_wait = wait});
      e->z80_delay(n);
      const Bytes code = code_of(*e);
      EXPECT_GE(e->n_cycles(), n);
      EXPECT_LT(e->n_cycles(), n + e->cycles_of(z80::nop));

      Vram vram{};
      const std::unique_ptr<Z80Machine> z80 = run_from_zero(code, vram, wait);
      EXPECT_EQ(z80->cycles(), e->n_cycles());
      EXPECT_EQ(z80->reg(regBC), 0x1234);
      EXPECT_EQ(z80->reg(regDE), 0x0204);
      EXPECT_EQ(z80->reg(regHL), 0x8000);
      EXPECT_EQ(z80->reg(regSP), 0xFFF0);
      EXPECT_EQ(z80->reg(regAF) >> 8, 0x55);
    }
  }
}

// A wait until a moment, from a delay's length to most of a frame, on every machine: run on the emulator it takes
// the cycles the emitter counts, ends at the moment or less than a NOP after it, and keeps C, DE, HL, SP and A.
TEST(Wait, EndsAtTheMomentOnEveryMachine) {
  for (int wait = 0; wait <= Machine::most_m1_wait; ++wait) {
    for (const int after : {0, 1, 21, 22, 37, 3340, 3341, 10000, 60000}) {
      SCOPED_TRACE("wait " + std::to_string(wait) + ", after " + std::to_string(after));
      auto e = std::make_unique<Z80Emitter>();
      e->set_machine(Machine{.m1_wait = wait});
      const auto now = [&] { return e->machine().entry_latency + e->n_cycles(); };
      e->emit(z80::nop);
      const int moment = now() + after;
      e->wait_until(moment);
      EXPECT_GE(now(), moment);
      EXPECT_LT(now(), moment + e->cycles_of(z80::nop));
      const Bytes code = code_of(*e);

      Vram vram{};
      const std::unique_ptr<Z80Machine> z80 = run_from_zero(code, vram, wait);
      EXPECT_EQ(z80->cycles(), e->n_cycles());
      EXPECT_EQ(z80->reg(regBC) & 0xFF, 0x34);
      EXPECT_EQ(z80->reg(regDE), 0x0204);
      EXPECT_EQ(z80->reg(regHL), 0x8000);
      EXPECT_EQ(z80->reg(regSP), 0xFFF0);
      EXPECT_EQ(z80->reg(regAF) >> 8, 0x55);
    }
  }
}

// Every instruction is counted with the waits of its fetches; a load into a pending delay weighs the delays of
// the waiting machine.
TEST(Emitter, CountsTheWaitsOfEveryFetch) {
  auto e = std::make_unique<Z80Emitter>();
  e->set_machine(Machine{.m1_wait = 1});
  e->emit(z80::nop);
  e->emit(z80::outi);
  e->emit(z80::inc_ix);
  e->z80_ld_a(0x55);
  EXPECT_EQ(e->n_cycles(), 5 + 18 + 12 + 8);
  EXPECT_EQ(e->loop_pass(), 37);
  EXPECT_EQ(e->moment_of(z80::out_to(1)), e->machine().entry_latency + e->n_cycles() + 9);
}
}  // namespace

