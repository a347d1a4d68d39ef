#pragma once
#include <z80ex/z80ex.h>

#include <memory>
#include <span>
#include <vector>

#include "emulator/memory_map.h"
#include "emulator/vdp_ports.h"

// A Z80 on libz80ex with 64 KiB of RAM, or a machine's memory map, and the VDP on two of its ports, counting
// cycles from its creation. A
// machine may add m1_wait cycles to every opcode fetch: each step (one opcode; a prefix is one) and each interrupt
// taken is one fetch. Each data write carries the cycle of its port write: the cycles before the opcode, its
// fetch's wait, and the opcode's own up to it.
class Z80Machine {
 public:
  static constexpr int memory_size = 65536;

  Z80Machine(Vram& vram, int data_port, int control_port, int m1_wait = 0);
  // Memory and the ports beside the VDP's go through map, which stays the caller's; memory() is then empty.
  Z80Machine(MemoryMap& map, Vram& vram, int data_port, int control_port, int m1_wait = 0);
  Z80Machine(const Z80Machine&) = delete;  // libz80ex calls back with this object's address
  Z80Machine& operator=(const Z80Machine&) = delete;

  // One opcode; a prefix counts as one, and whole_instruction() then says false.
  void step();
  // One whole instruction.
  void step_instruction();
  bool whole_instruction() const;
  // Takes a maskable interrupt when the CPU accepts one now; false when it does not.
  bool interrupt();
  bool halted() const;

  int reg(Z80_REG_T r) const { return z80ex_get_reg(cpu_.get(), r); }
  void set_reg(Z80_REG_T r, int value) { z80ex_set_reg(cpu_.get(), r, static_cast<Z80EX_WORD>(value)); }
  long cycles() const { return cycles_; }

  // The byte the CPU reads at addr, without side effects.
  Byte peek(int addr) const { return map_ ? map_->read(addr & 0xFFFF) : memory_[addr & 0xFFFF]; }
  std::span<Byte> memory() { return memory_; }
  std::span<const Byte> memory() const { return memory_; }
  VdpPorts& vdp() { return vdp_; }
  const VdpPorts& vdp() const { return vdp_; }

 private:
  struct CpuDeleter {
    void operator()(Z80EX_CONTEXT* cpu) const { z80ex_destroy(cpu); }
  };
  Z80Machine(MemoryMap* map, std::size_t flat_size, Vram& vram, int data_port, int control_port, int m1_wait);
  // The flat memory's callbacks index memory_ alone and give every port to the VDP: the stream checks run
  // through them.
  static Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self);
  static void write_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE read_mapped(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self);
  static void write_mapped(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD port, void* self);
  static void write_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE read_mapped_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, void* self);
  static void write_mapped_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*);

  MemoryMap* map_;
  std::vector<Byte> memory_;
  VdpPorts vdp_;
  std::unique_ptr<Z80EX_CONTEXT, CpuDeleter> cpu_;
  int m1_wait_;
  long cycles_ = 0;
  long step_start_ = 0;  // cycles before the opcode now running, its fetch's wait included
};
