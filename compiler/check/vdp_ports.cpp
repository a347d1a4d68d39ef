/*
 * Models the VDP's two ports and fills in the parts of VRAM that the player sets up at its start.
 * Port writes pass through a two-byte control latch and an address that moves on by itself, and
 * their moments are recorded so that the timing can be judged later.
 */
#include "compiler/check/vdp_ports.h"

#include <algorithm>

namespace {
// Works as a mask because 16,384 is a power of two: 0x3FFF plus 1 wraps to 0.
constexpr int address_mask = vram_size - 1;
constexpr Byte register_flag = 0x80;  // a second control byte with bit 7 set writes a register, not the address
}  // namespace

void VdpPorts::write(int port, Byte value, long moment) {
  if (port == data_port_) {
    vram_[addr_] = value;
    writes_.push_back({addr_, moment});
    addr_ = (addr_ + 1) & address_mask;
    second_byte_ = false;
  } else if (port == control_port_) {
    address_writes_.push_back(moment);
    if (!second_byte_) {
      // This chip family takes the low address byte at once.
      first_byte_ = value;
      addr_ = (addr_ & 0x3F00) | value;
      second_byte_ = true;
    } else {
      if (value & register_flag) {
        ++register_writes_;
        registers_[value & 0x07] = first_byte_;
      } else {
        // The bytes 0x34 then 0x52 set address 0x1234, since the mask drops bit 6.
        addr_ = ((value & 0x3F) << 8) | first_byte_;
      }
      second_byte_ = false;
    }
  } else {
    ++stray_;
  }
}

Byte VdpPorts::read(int port) {
  // A read from any port drops a half-finished pair, so the next control byte counts as a first
  // one.
  second_byte_ = false;
  if (port == data_port_) {
    const Byte b = vram_[addr_];
    addr_ = (addr_ + 1) & address_mask;
    return b;
  }
  if (port != control_port_) {
    ++stray_;
    return 0;
  }
  const Byte status = status_;
  // Taking the flag down also releases interrupt(); the caller still gets the status from before.
  status_ &= ~frame_flag;
  return status;
}

void fill_solid_patterns(Vram& vram) {
  for (const HalfVram& half : {top_half_vram, bottom_half_vram}) {
    for (int q = 0; q < 16; ++q) {
      for (int row = 0; row < 8; ++row) {
        const int pattern_row = 8 * (solid_pattern_base + q) + row;
        vram[half.generator + pattern_row] = 0xFF;
        // Both nibbles hold the same colour, 5 giving 0x55, so the pattern bits don't affect what
        // shows.
        vram[half.colours + pattern_row] = static_cast<Byte>(q * 16 + q);
      }
    }
  }
}

void blank_picture_names(Vram& vram) {
  for (const HalfVram& half : {top_half_vram, bottom_half_vram}) {
    for (int row = 0; row < bank_rows; ++row) {
      const int first = half.names + screen_columns * row;
      std::fill(vram.begin() + first, vram.begin() + first + picture_columns, Byte{blank_pattern});
    }
    // Has to follow the loop, which covers this name too.
    vram[static_cast<std::size_t>(half.names)] = 0;
  }
}
