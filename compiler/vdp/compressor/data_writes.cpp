#include "compiler/vdp/compressor/vdp_compressor.h"
#include "compiler/vdp/compressor/z80_ops.h"

int VdpCompressor::moment_of(const z80::Insn& write) const {
  return machine_.entry_latency + n_cycles + z80::port_write_offset(write);
}

// Writes while the VDP draws are spaced by the delays that follow them; this catches the rest: the first write
// after the fast time, whose predecessor went out at full speed, and a write that follows a counted loop.
void VdpCompressor::keep_spacing(const z80::Insn& write) {
  const int moment = moment_of(write);
  const int spacing = machine_.write_spacing();
  if (moment >= t_fast && moment - last_write_moment_ < spacing) {
    z80_delay(last_write_moment_ + spacing - moment);
  }
}

int VdpCompressor::write_data(const z80::Insn& write) {
  keep_spacing(write);
  const int moment = moment_of(write);
  emit(write);
  last_write_moment_ = moment;
  return moment;
}
