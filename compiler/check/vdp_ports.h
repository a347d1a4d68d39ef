#pragma once
#include <array>
#include <vector>

#include "compiler/vdp/vdp_chip.h"
#include "render/byte.h"

using Vram = std::array<Byte, vram_size>;

// One byte written through the data port: where, and when the port write happened, in cycles counted from the
// frame's entry, or from reset in the player's machine.
struct DataWrite {
  int addr;
  long moment;
};

// The VDP as the frame's code sees it: the control port takes the address in two bytes, the data port writes
// VRAM at the address and moves it on.
class VdpPorts {
 public:
  VdpPorts(Vram& vram, int data_port, int control_port)
      : vram_(vram), data_port_(data_port), control_port_(control_port) {}

  void write(int port, Byte value, long moment);
  Byte read(int port);

  const std::vector<DataWrite>& data_writes() const { return writes_; }
  // The moments of the bytes written to the control port: address bytes, and register writes.
  const std::vector<long>& address_writes() const { return address_writes_; }
  void clear_writes() {
    writes_.clear();
    address_writes_.clear();
  }
  int register_writes() const { return register_writes_; }
  const std::array<Byte, 8>& registers() const { return registers_; }

  // The frame flag goes up as the VDP ends drawing a frame; reading the status on port 2 takes it down. While it
  // is up and register 1 enables it, the VDP holds the Z80's interrupt line.
  void frame_end() { status_ |= frame_flag; }
  bool interrupt() const { return (status_ & frame_flag) && (registers_[1] & register1_interrupt); }
  int stray_port_accesses() const { return stray_; }

  static constexpr Byte frame_flag = 0x80;

 private:
  Vram& vram_;
  int data_port_;
  int control_port_;
  int addr_ = 0;
  bool second_byte_ = false;  // the control port waits for the high half of a pair
  Byte first_byte_ = 0;
  std::vector<DataWrite> writes_;
  std::vector<long> address_writes_;
  int register_writes_ = 0;
  std::array<Byte, 8> registers_{};
  Byte status_ = 0;
  int stray_ = 0;
};

// Patterns 240 to 255 of the two banks the picture uses show one colour each: the player fills them at start.
void fill_solid_patterns(Vram& vram);
// The player starts the picture's names at the blank pattern but for each half's first, which stays 0 as the
// compiler's copy says: a row no frame has written yet shows black.
void blank_picture_names(Vram& vram);
