/*
 * Works out the cycles a delay wastes without fetch waits, and throws for delays no sequence
 * provides.
 */
#include <string>

#include "compressor/compressor_error.h"
#include "compressor/delays.h"
#include "compressor/z80_emitter.h"

int wasted_delay(int n) {
  if (n > longest_delay) throw CompressorError("never need to delay " + std::to_string(n) + " cycles");
  // For n = 17 the sequence takes 18 cycles, wasting 1; n <= 0 wastes 0.
  return delay_table::surplus(delay_table::delay_codes[0], n);
}

void Z80Emitter::delay_unknown(int n) {
  throw CompressorError("don't know how to delay " + std::to_string(n) + " cycles");
}
