#pragma once
#include <array>
#include <span>

#include "emulator/memory_map.h"

// An SG-1000 with its cartridge: the ROM at 0000h-BFFFh (FFh past the image's end), 1 KiB of RAM at C000h seen
// again every 1 KiB up to FFFFh. No port switches anything.
class Sg1000Memory : public MemoryMap {
 public:
  static constexpr int rom_size = 0xC000;
  static constexpr int ram_size = 0x400;

  explicit Sg1000Memory(std::span<const Byte> rom) : rom_(rom) {}

  Byte read(int addr) const override {
    if (addr >= rom_size) return ram_[addr % ram_size];
    return static_cast<std::size_t>(addr) < rom_.size() ? rom_[addr] : Byte{0xFF};
  }
  void write(int addr, Byte value) override {
    if (addr >= rom_size) ram_[addr % ram_size] = value;
  }

 private:
  std::span<const Byte> rom_;
  std::array<Byte, ram_size> ram_{};
};
