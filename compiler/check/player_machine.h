#pragma once
#include <z80ex/z80ex.h>

#include <array>
#include <functional>
#include <memory>
#include <span>

#include "compiler/check/player_image.h"
#include "compiler/check/vdp_ports.h"

// The target as the player sees it: a Z80 with 64 KiB of RAM holding the example program at 0 and the player at
// its address, the VDP on the machine's ports with 16 KiB of VRAM, and the VDP's frame interrupt every frame's
// cycles (80,000 at 4 MHz and 50 frames a second), taken in interrupt mode 1 at 0038h.
class PlayerMachine {
 public:
  PlayerMachine(const Machine& target, const Z80Image& host);
  explicit PlayerMachine(const Machine& target = default_machine) : PlayerMachine(target, host_for(target, false)) {}
  PlayerMachine(const PlayerMachine&) = delete;
  PlayerMachine& operator=(const PlayerMachine&) = delete;

  // One whole instruction, or the frame interrupt when the VDP raises it and the CPU takes it.
  void step();

  // Called each time the VDP ends drawing a frame, before the CPU goes on: the screen as a viewer just saw it.
  using FrameEndObserver = std::function<void(const PlayerMachine&)>;
  void on_frame_end(FrameEndObserver observer) { frame_end_observer_ = std::move(observer); }

  bool halted() const;
  int pc() const;
  int sp() const;
  int word_at(int addr) const;
  std::span<Byte> memory() { return memory_; }

  int lowest_sp() const { return lowest_sp_; }  // at any instruction boundary since reset
  long cycles() const { return cycles_; }       // since reset
  long frame_interrupts() const { return frame_ends_; }
  long last_frame_interrupt() const { return last_frame_end_; }  // the cycle the VDP last raised it

  // Data writes carry their moments in cycles since reset.
  VdpPorts& vdp() { return vdp_; }
  Vram& vram() { return vram_; }
  const Vram& vram() const { return vram_; }
  const std::array<Byte, 8>& vdp_registers() const { return vdp_.registers(); }

 private:
  struct CpuDeleter {
    void operator()(Z80EX_CONTEXT* cpu) const { z80ex_destroy(cpu); }
  };
  static Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* self);
  static void write_memory(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD port, void* self);
  static void write_port(Z80EX_CONTEXT* cpu, Z80EX_WORD port, Z80EX_BYTE value, void* self);
  static Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*);

  std::array<Byte, 65536> memory_{};
  Vram vram_{};
  VdpPorts vdp_;
  long frame_cycles_;
  std::unique_ptr<Z80EX_CONTEXT, CpuDeleter> cpu_;
  long cycles_ = 0;
  long step_start_ = 0;  // cycles before the opcode now running
  long frame_ends_ = 0;
  long last_frame_end_ = 0;
  int lowest_sp_ = 0xFFFF;
  FrameEndObserver frame_end_observer_;
};
