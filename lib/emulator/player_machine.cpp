/*
 * Runs the Z80 and the VDP in step on one cycle count. Each step first ends the frames now due,
 * then takes the interrupt or runs one instruction, then notes the stack's depth. The constructors
 * differ in what they start from: programs loaded into flat memory, or a caller's memory map with
 * pc and sp given.
 */
#include "emulator/player_machine.h"

#include <algorithm>

namespace {
void load(std::span<Byte> memory, const Z80Image& image) {
  std::copy(image.bytes.begin(), image.bytes.end(), memory.begin() + image.org);
}
}  // namespace

PlayerMachine::PlayerMachine(const Machine& target, const Z80Image& host)
    : z80_(vram_, target.data_port, target.control_port, target.m1_wait), frame_cycles_(target.frame_cycles()) {
  load(z80_.memory(), host);
  load(z80_.memory(), player_for(target));
}

PlayerMachine::PlayerMachine(const Machine& target, MemoryMap& memory, int pc, int sp)
    : z80_(memory, vram_, target.data_port, target.control_port, target.m1_wait),
      frame_cycles_(target.frame_cycles()),
      lowest_sp_(sp) {
  z80_.set_reg(regPC, pc);
  z80_.set_reg(regSP, sp);
}

void PlayerMachine::step() {
  // The Z80 looks at its interrupt line between instructions, so a frame end is seen at the next boundary.
  while (cycles() >= (frame_ends_ + 1) * frame_cycles_) {
    ++frame_ends_;
    // The nominal moment, not the boundary where it is seen: at 80,000 cycles a frame, an
    // instruction ending at 80,006 still gives 80,000.
    last_frame_end_ = frame_ends_ * frame_cycles_;
    z80_.vdp().frame_end();
    if (frame_end_observer_) frame_end_observer_(*this);
  }
  if (!(z80_.vdp().interrupt() && z80_.interrupt())) z80_.step_instruction();
  lowest_sp_ = std::min(lowest_sp_, sp());
}

int PlayerMachine::word_at(int addr) const { return z80_.peek(addr) | z80_.peek(addr + 1) << 8; }
