#pragma once
#include <optional>

#include "base/byte.h"

// What a Z80 address reaches: a machine's whole memory, or what one of its slots holds. Reads have no side
// effects, so that a checker may look without changing the machine.
class Memory {
 public:
  virtual ~Memory() = default;
  virtual Byte read(int addr) const = 0;
  virtual void write(int addr, Byte value) = 0;
};

// A machine's memory as its Z80 sees it, with the I/O ports beside the VDP's that switch it.
class MemoryMap : public Memory {
 public:
  // Whether the port is the map's; the others go to the VDP.
  virtual bool write_port(int /*port*/, Byte /*value*/) { return false; }
  virtual std::optional<Byte> read_port(int /*port*/) const { return std::nullopt; }
};
