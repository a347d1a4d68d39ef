/*
 * Couples the libz80ex CPU to memory and a VDP and keeps the cycle count. The constructor picks
 * one of two sets of callbacks, for flat memory or for a memory map, and the CPU calls them while
 * step runs. Port writes reach the VDP with their exact cycle, worked out from step_start_, which
 * step sets beforehand.
 */
#include "emulator/z80_machine.h"

#include <new>

namespace {
// self is the pointer given to z80ex_create with each callback, the machine's own address.
Z80Machine& machine(void* self) { return *static_cast<Z80Machine*>(self); }
}  // namespace

Z80Machine::Z80Machine(Vram& vram, int data_port, int control_port, int m1_wait)
    : Z80Machine(nullptr, memory_size, vram, data_port, control_port, m1_wait) {}

Z80Machine::Z80Machine(MemoryMap& map, Vram& vram, int data_port, int control_port, int m1_wait)
    : Z80Machine(&map, 0, vram, data_port, control_port, m1_wait) {}

// A null map selects the flat callbacks. With a map, flat_size is 0 and memory_ stays empty, so
// the mapped callbacks must not touch it.
Z80Machine::Z80Machine(MemoryMap* map, std::size_t flat_size, Vram& vram, int data_port, int control_port,
                       int m1_wait)
    : map_(map),
      memory_(flat_size),
      vdp_(vram, data_port, control_port),
      cpu_(map ? z80ex_create(read_mapped, this, write_mapped, this, read_mapped_port, this, write_mapped_port, this,
                              read_interrupt_vector, this)
               : z80ex_create(read_memory, this, write_memory, this, read_port, this, write_port, this,
                              read_interrupt_vector, this)),
      m1_wait_(m1_wait) {
  if (!cpu_) throw std::bad_alloc();  // it fails for want of memory only
}

Z80EX_BYTE Z80Machine::read_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self) {
  // A 16-bit address can't pass the 65536 bytes of flat memory.
  return machine(self).memory_[addr];
}

void Z80Machine::write_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self) {
  machine(self).memory_[addr] = value;
}

Z80EX_BYTE Z80Machine::read_mapped(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self) {
  return machine(self).map_->read(addr);
}

void Z80Machine::write_mapped(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self) {
  machine(self).map_->write(addr, value);
}

Z80EX_BYTE Z80Machine::read_port(Z80EX_CONTEXT*, Z80EX_WORD port, void* self) {
  // The Z80 puts 16 bits on the bus for a port; only the low byte selects one here.
  return machine(self).vdp_.read(port & 0xFF);
}

void Z80Machine::write_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* self) {
  Z80Machine& m = machine(self);
  // With the opcode starting at cycle 100, a wait of 1 and the write 9 cycles in, the VDP gets
  // cycle 110.
  m.vdp_.write(port & 0xFF, value, m.step_start_ + z80ex_op_tstate(cpu));
}

Z80EX_BYTE Z80Machine::read_mapped_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, void* self) {
  // The map is asked first; a port it gives no value for falls through to the VDP.
  if (const std::optional<Byte> value = machine(self).map_->read_port(port & 0xFF)) return *value;
  return read_port(cpu, port, self);
}

void Z80Machine::write_mapped_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* self) {
  // A write the map takes does not reach the VDP.
  if (!machine(self).map_->write_port(port & 0xFF, value)) write_port(cpu, port, value, self);
}

// Interrupt mode 1 ignores the byte on the bus.
Z80EX_BYTE Z80Machine::read_interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

// libz80ex counts the opcode's cycles without the wait, which comes first, in its fetch.
void Z80Machine::step() {
  // Must be set before z80ex_step, which calls write_port while it runs.
  step_start_ = cycles_ + m1_wait_;
  cycles_ = step_start_ + z80ex_step(cpu_.get());
}

void Z80Machine::step_instruction() {
  // A prefix alone leaves the instruction unfinished, so stepping goes on until the opcode after
  // it has run.
  do {
    step();
  } while (!whole_instruction());
}

bool Z80Machine::whole_instruction() const { return z80ex_last_op_type(cpu_.get()) == 0; }

bool Z80Machine::interrupt() {
  // A refused interrupt costs no cycles and leaves the count as it was.
  if (!z80ex_int_possible(cpu_.get())) return false;
  cycles_ += z80ex_int(cpu_.get()) + m1_wait_;  // the acknowledge is a fetch cycle too
  return true;
}

bool Z80Machine::halted() const { return z80ex_doing_halt(cpu_.get()); }
