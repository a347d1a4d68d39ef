// The contract between the compiled frames and the player, on every kind of machine: the player enters each frame
// within the latency the frames were compiled for, whatever the length of the frame before it, so no write that
// was planned for the undrawn lines lands among the drawn ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cart/cart_binaries.h"
#include "compressor/z80_emitter.h"
#include "emulator/player_image.h"
#include "emulator/player_play.h"
#include "recorder.h"

#include "support/why.h"

namespace {
using Bytes = std::vector<Byte>;

// Machines with their own timing figures: no waits, one wait a fetch with the chip's own lines, two waits, and
// short frames whose blank limit is far below the header's cap.
std::vector<Machine> machines() {
  return {default_machine,
          machine_presets[1].machine,
          machine_presets[3].machine,
          machine_presets[4].machine,
          Machine{.entry_latency = player_entry_latency_on(2), .m1_wait = 2},
          Machine{.refresh_hz = 99, .total_lines = 313, .free_lines = 121}};
}

std::string name_of(const Machine& m) {
  return std::to_string(m.cpu_hz) + " Hz, " + std::to_string(m.frame_cycles()) + " cycles a frame, wait " +
         std::to_string(m.m1_wait);
}

void append_record(Bytes& stream, std::span<const Byte> frame) {
  const Bytes r = recorder::record(frame, static_cast<int>(frame.size()));
  stream.insert(stream.end(), r.begin(), r.end());
}

// A frame that does nothing for about `cycles` cycles.
Bytes idle_frame(const Machine& m, int cycles) {
  auto e = std::make_unique<Z80Emitter>();
  e->set_machine(m);
  const auto left = [&] { return cycles - e->cycles_of(z80::ret) - e->n_cycles(); };
  while (left() > longest_delay) e->emit(z80::nop);
  e->z80_delay(left());
  e->finish();
  return Bytes(e->compressed_frame().begin(), e->compressed_frame().end());
}

// A frame that writes back to back right up to the end of the undrawn lines, then one write spaced after them:
// entered any later than compiled for, its last fast writes crowd the chip.
Bytes fast_frame(const Machine& m) {
  auto e = std::make_unique<Z80Emitter>();
  e->set_machine(m);
  e->set_timings(m.timings());
  int vdp_addr = -1;
  e->set_vdp_addr(0x3800, vdp_addr);  // sprite patterns: nothing the picture shows
  const z80::Insn out_a = z80::out_to(m.data_port);
  e->write_fast_run(out_a, e->fast_writes_left(out_a, 16384));
  e->write_data(out_a);
  e->finish();
  return Bytes(e->compressed_frame().begin(), e->compressed_frame().end());
}

// Counted from the end of a frame's RET to the end of the next play_frame's HALT fetch, and from the interrupt to
// the code, the player takes what its instructions take on the machine.
TEST(PlayerContract, TurnaroundAndLatencyAreThePlayersInstructions) {
  for (int wait = 0; wait <= Machine::most_m1_wait; ++wait) {
    SCOPED_TRACE("wait " + std::to_string(wait));
    const Machine m{.m1_wait = wait};
    const auto machine = std::make_unique<PlayerMachine>(m, host_for(m, false));
    ASSERT_EQ(why(start_program(*machine)), "");
    const Bytes empty = {0x05, 0x00, 0x0A, 0x00, 0xC9};
    const Bytes r = recorder::record(empty, 5);
    std::ranges::copy(r, machine->memory().begin() + player_frame_window);
    const int entry = player_frame_window + 2 + 4;
    while (machine->pc() != entry) machine->step();
    const long latency = machine->cycles() - machine->last_frame_interrupt();
    EXPECT_GE(latency, m.player_soonest_entry());
    EXPECT_LE(latency, m.player_latency());
    machine->step();  // the RET
    const long code_end = machine->cycles();
    while (!machine->halted()) machine->step();
    EXPECT_EQ(machine->cycles() - code_end, player_turnaround.on(wait));
  }
}

// The cartridges' hosts come back from a frame played with the display on no slower than the example program,
// so the machine's blank limit, made with the example's turnaround, holds for them too.
TEST(PlayerContract, CartridgeHostsTurnAroundWithinTheExampleProgramsFigure) {
  struct Cart {
    const char* name;
    const AssembledCart& code;
    int data_port;
  };
  const Cart carts[] = {{"MSX ASCII8", assembled_cart_msx_ascii8, 0x98},
                        {"MSX ASCII16", assembled_cart_msx_ascii16, 0x98},
                        {"SG-1000", assembled_cart_sg1000, 0xBE}};
  for (const Cart& cart : carts) {
    for (int wait = 0; wait <= Machine::most_m1_wait; ++wait) {
      SCOPED_TRACE(std::string(cart.name) + ", wait " + std::to_string(wait));
      const Machine m{.data_port = cart.data_port, .control_port = cart.data_port + 1, .m1_wait = wait};
      const auto machine = std::make_unique<PlayerMachine>(m);
      // The host as it runs, from 0000h, and two empty frames where it takes its first record.
      const auto program = cart.code.bytes.subspan(static_cast<std::size_t>(cart.code.host_offset));
      std::ranges::copy(program, machine->memory().begin());
      const Bytes r = recorder::record(Bytes{0x05, 0x00, 0x0A, 0x00, 0xC9}, 5);
      for (int k = 0; k < 2; ++k) {
        std::ranges::copy(r, machine->memory().begin() + cart.code.first_record + k * static_cast<int>(r.size()));
      }
      machine->memory()[static_cast<std::size_t>(cart.code.blank_limit)] = 0xFE;
      machine->memory()[static_cast<std::size_t>(cart.code.blank_limit) + 1] = 0xFF;
      const int entry = cart.code.first_record + 2 + 4;
      while (machine->pc() != entry) machine->step();
      const long latency = machine->cycles() - machine->last_frame_interrupt();
      EXPECT_GE(latency, m.player_soonest_entry());
      EXPECT_LE(latency, m.player_latency());
      machine->step();  // the RET
      const long code_end = machine->cycles();
      while (!machine->halted()) machine->step();
      EXPECT_LE(machine->cycles() - code_end, player_turnaround.on(wait));
      // ... waiting in play_frame, which enters the second frame on time.
      while (machine->pc() != entry + static_cast<int>(r.size())) machine->step();
      EXPECT_LE(machine->cycles() - machine->last_frame_interrupt(), m.player_latency());
    }
  }
}

// Frames of every length around the machine's blank limit, each followed by a frame that writes at full speed up
// to the drawn lines: the player enters every such frame within its latency, and none crowds the chip.
TEST(PlayerContract, NoFrameLengthMakesTheNextFrameLate) {
  for (const Machine& m : machines()) {
    SCOPED_TRACE(name_of(m));
    const int limit = m.blank_from();
    const int from = limit - 700;
    const int to = limit + 700;
    Bytes stream;
    const Bytes fast = fast_frame(m);
    for (int cycles = from; cycles <= to; cycles += 9) {
      append_record(stream, idle_frame(m, cycles));
      append_record(stream, fast);
    }
    PlayerRun run;
    ASSERT_EQ(why(play_stream(stream, m, host_for(m, false), run)), "");
    for (std::size_t n = 0; n < run.frames.size(); ++n) {
      const PlayedFrame& f = run.frames[n];
      SCOPED_TRACE("frame " + std::to_string(n + 1) + " of " + std::to_string(f.header_cycles) + " cycles");
      if (f.blank) {
        EXPECT_GE(f.header_cycles, limit);
        continue;
      }
      EXPECT_LT(f.header_cycles, limit);
      EXPECT_GE(f.entered, m.player_soonest_entry());
      EXPECT_LE(f.entered, m.entry_latency);
      EXPECT_FALSE(f.overrun);
      EXPECT_EQ(f.timing.crowded_writes, 0);
    }
  }
}
}  // namespace
