#include "emulator/z80_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {
struct Z80MachineTest : testing::Test {
  void load(std::initializer_list<Byte> code) { std::ranges::copy(code, z80.memory().begin()); }
  Vram vram{};
  Z80Machine z80{vram, 1, 2};
};

TEST_F(Z80MachineTest, APrefixIsAStepOfItsOwn) {
  load({0xDD, 0x23, 0x00});  // INC IX, NOP
  z80.set_reg(regIX, 0x1233);
  z80.step();
  EXPECT_FALSE(z80.whole_instruction());
  EXPECT_EQ(z80.cycles(), 4);
  z80.step();
  EXPECT_TRUE(z80.whole_instruction());
  EXPECT_EQ(z80.cycles(), 10);
  EXPECT_EQ(z80.reg(regIX), 0x1234);
  z80.step_instruction();
  EXPECT_EQ(z80.reg(regPC), 3);
  EXPECT_EQ(z80.cycles(), 14);
}

TEST_F(Z80MachineTest, DataWritesCarryTheCycleOfTheirPortWrite) {
  load({0x00, 0x3E, 0x42, 0xD3, 0x01, 0xD3, 0x02});  // NOP, LD A,42h, OUT (1),A, OUT (2),A
  for (int k = 0; k < 4; ++k) z80.step_instruction();
  ASSERT_EQ(z80.vdp().data_writes().size(), 1u);
  const DataWrite w = z80.vdp().data_writes()[0];
  EXPECT_EQ(w.addr, 0);
  EXPECT_EQ(w.moment, 4 + 7 + 8);  // 8 cycles into the OUT: its opcode and operand are read, the I/O cycle begins
  EXPECT_EQ(vram[0], 0x42);
  EXPECT_EQ(z80.cycles(), 4 + 7 + 11 + 11);
}

TEST_F(Z80MachineTest, InterruptsWaitUntilTheyAreEnabled) {
  load({0xED, 0x56, 0xFB, 0x00, 0x76});  // IM 1, EI, NOP, HALT
  EXPECT_FALSE(z80.interrupt());  // off from reset
  for (int k = 0; k < 3; ++k) z80.step_instruction();
  const long before = z80.cycles();
  EXPECT_TRUE(z80.interrupt());
  EXPECT_EQ(z80.reg(regPC), 0x38);
  EXPECT_EQ(z80.cycles() - before, 13);
  EXPECT_FALSE(z80.interrupt());  // taking it turned them off
}

// A machine that waits on every opcode fetch: a prefix is a fetch of its own, a taken interrupt one more, and the
// port moment of OUT (1),A comes after its fetch's wait.
TEST(Z80MachineWaits, EveryFetchWaits) {
  Vram vram{};
  Z80Machine z80{vram, 1, 2, 1};
  std::ranges::copy(std::initializer_list<Byte>{0x00, 0xDD, 0x23, 0xD3, 0x01, 0xED, 0x56, 0xFB, 0x00},
                    z80.memory().begin());  // NOP, INC IX, OUT (1),A, IM 1, EI, NOP
  z80.step_instruction();
  EXPECT_EQ(z80.cycles(), 5);
  z80.step_instruction();
  EXPECT_EQ(z80.cycles(), 5 + 12);
  z80.step_instruction();
  EXPECT_EQ(z80.cycles(), 5 + 12 + 12);
  ASSERT_EQ(z80.vdp().data_writes().size(), 1u);
  EXPECT_EQ(z80.vdp().data_writes()[0].moment, 5 + 12 + 9);
  for (int k = 0; k < 3; ++k) z80.step_instruction();
  const long before = z80.cycles();
  EXPECT_TRUE(z80.interrupt());
  EXPECT_EQ(z80.cycles() - before, 14);
}
}  // namespace

