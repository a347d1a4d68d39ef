/*
 * Works out what a delay wastes and takes delays back; lengths the table lacks throw
 * CompressorError.
 */
#include <string>

#include "compiler/vdp/compressor/compressor_error.h"
#include "compiler/vdp/compressor/delays.h"
#include "compiler/vdp/compressor/z80_emitter.h"

int wasted_delay(int n) {
  if (n <= 0) return 0;
  if (n > longest_delay) throw CompressorError("never need to delay " + std::to_string(n) + " cycles");
  // For 17 the sequence takes 18 cycles: 1 wasted.
  return delay_table::delays[static_cast<std::size_t>(n)].cycles - n;
}

void Z80Emitter::delay_unknown(int n) {
  throw CompressorError("don't know how to delay " + std::to_string(n) + " cycles");
}

// Holds only while the delay is the last code emitted.
void Z80Emitter::z80_undelay() {
  n_opcodes_ -= n_opcodes_delay_;
  n_cycles_ -= n_cycles_delay_actual_;
  end_delay_record();
}
