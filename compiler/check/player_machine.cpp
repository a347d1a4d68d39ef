/*
 * Runs an emulated Z80, its memory and the VDP on one cycle count. step advances that count, and
 * the z80ex callbacks come back through the self pointer to reach memory and ports, so the machine
 * must stay at its address while the CPU exists. Port writes are stamped with the same count,
 * which lets a caller measure them against the frame interrupts.
 */
#include "compiler/check/player_machine.h"

#include <algorithm>
#include <new>


namespace {
PlayerMachine& machine(void* self) { return *static_cast<PlayerMachine*>(self); }

void load(std::span<Byte> memory, const Z80Image& image) {
  std::copy(image.bytes.begin(), image.bytes.end(), memory.begin() + image.org);
}
}  // namespace

PlayerMachine::PlayerMachine(const Machine& target, const Z80Image& host)
    : vdp_(vram_, target.data_port, target.control_port),
      frame_cycles_(target.frame_cycles()),
      cpu_(z80ex_create(read_memory, this, write_memory, this, read_port, this, write_port, this, read_interrupt_vector,
                        this)) {
  if (!cpu_) throw std::bad_alloc();
  load(memory_, host);
  load(memory_, player_for(target));
}

Z80EX_BYTE PlayerMachine::read_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self) {
  return machine(self).memory_[addr];
}

void PlayerMachine::write_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self) {
  machine(self).memory_[addr] = value;
}

Z80EX_BYTE PlayerMachine::read_port(Z80EX_CONTEXT*, Z80EX_WORD port, void* self) {
  return machine(self).vdp_.read(port & 0xFF);
}

void PlayerMachine::write_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* self) {
  PlayerMachine& m = machine(self);
  m.vdp_.write(port & 0xFF, value, m.step_start_ + z80ex_op_tstate(cpu));
}

// Interrupt mode 1 ignores the byte on the bus.
Z80EX_BYTE PlayerMachine::read_interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

void PlayerMachine::step() {
  // The Z80 looks at its interrupt line between instructions, so a frame end is seen at the next boundary.
  while (cycles_ >= (frame_ends_ + 1) * frame_cycles_) {
    // With 80,000 cycles a frame, a boundary at 80,007 still records the end at 80,000: the moment
    // is when the interrupt was due, and overshoots don't add up.
    ++frame_ends_;
    last_frame_end_ = frame_ends_ * frame_cycles_;
    vdp_.frame_end();
    if (frame_end_observer_) frame_end_observer_(*this);
  }
  // While the CPU can't take the interrupt, instructions go on and the line is looked at again on
  // the next step.
  if (vdp_.interrupt() && z80ex_int_possible(cpu_.get())) {
    cycles_ += z80ex_int(cpu_.get());
  } else {
    // z80ex_step can stop after a prefix byte; the loop goes on until the instruction is whole.
    do {
      step_start_ = cycles_;
      cycles_ += z80ex_step(cpu_.get());
    } while (z80ex_last_op_type(cpu_.get()) != 0);
  }
  lowest_sp_ = std::min(lowest_sp_, sp());
}

bool PlayerMachine::halted() const { return z80ex_doing_halt(cpu_.get()); }
int PlayerMachine::pc() const { return z80ex_get_reg(cpu_.get(), regPC); }
int PlayerMachine::sp() const { return z80ex_get_reg(cpu_.get(), regSP); }
int PlayerMachine::word_at(int addr) const { return memory_[addr & 0xFFFF] | memory_[(addr + 1) & 0xFFFF] << 8; }
