#pragma once
#include <array>
#include <functional>
#include <span>

#include "emulator/player_image.h"
#include "emulator/vdp_ports.h"
#include "emulator/z80_machine.h"

// The target as the player sees it: a Z80 with 64 KiB of RAM holding the example program at 0 and the player at
// its address, or with a machine's memory map holding a cartridge, the VDP on the machine's ports with 16 KiB of
// VRAM, and the VDP's frame interrupt every frame's cycles (80,000 at 4 MHz and 50 frames a second), taken in
// interrupt mode 1 at 0038h.
class PlayerMachine {
 public:
  PlayerMachine(const Machine& target, const Z80Image& host);
  // The memory stays the caller's; the Z80 starts at pc with its stack at sp.
  PlayerMachine(const Machine& target, MemoryMap& memory, int pc, int sp);
  explicit PlayerMachine(const Machine& target = default_machine) : PlayerMachine(target, host_for(target, false)) {}
  PlayerMachine(const PlayerMachine&) = delete;
  PlayerMachine& operator=(const PlayerMachine&) = delete;

  // One whole instruction, or the frame interrupt when the VDP raises it and the CPU takes it.
  void step();

  // Called each time the VDP ends drawing a frame, before the CPU goes on: the screen as a viewer just saw it.
  using FrameEndObserver = std::function<void(const PlayerMachine&)>;
  void on_frame_end(FrameEndObserver observer) { frame_end_observer_ = std::move(observer); }

  bool halted() const { return z80_.halted(); }
  int pc() const { return z80_.reg(regPC); }
  int sp() const { return z80_.reg(regSP); }
  int hl() const { return z80_.reg(regHL); }
  bool interrupts_enabled() const { return z80_.reg(regIFF1) != 0; }
  int word_at(int addr) const;
  std::span<Byte> memory() { return z80_.memory(); }  // the flat machine's; empty with a memory map

  int lowest_sp() const { return lowest_sp_; }      // at any instruction boundary since reset, or the last mark
  void mark_stack() { lowest_sp_ = sp(); }
  long cycles() const { return z80_.cycles(); }     // since reset
  long frame_interrupts() const { return frame_ends_; }
  long last_frame_interrupt() const { return last_frame_end_; }  // the cycle the VDP last raised it

  // Data writes carry their moments in cycles since reset.
  VdpPorts& vdp() { return z80_.vdp(); }
  Vram& vram() { return vram_; }
  const Vram& vram() const { return vram_; }
  const std::array<Byte, 8>& vdp_registers() const { return z80_.vdp().registers(); }

 private:
  Vram vram_{};
  Z80Machine z80_;
  long frame_cycles_;
  long frame_ends_ = 0;
  long last_frame_end_ = 0;
  int lowest_sp_ = 0xFFFF;
  FrameEndObserver frame_end_observer_;
};
