#include "compressor/z80_emitter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compressor/compressor_error.h"


namespace {
constexpr const char* size_limit_message = "compressed video exceeds allowable size limit";
}  // namespace

void Z80Emitter::size_limit_exceeded() { throw CompressorError(size_limit_message); }

// Counted DJNZ loops of up to 256 passes while the wait is longer than a delay, then a delay.
void Z80Emitter::wait_until(int moment) {
  const int wait = machine_.m1_wait;
  const int pass = z80::djnz_taken_cycles + wait;
  // A loop of k passes takes LD B,n, k - 1 passes and the last one falling through: fixed + k passes.
  const int fixed = z80::ld_n_cycles + wait + z80::djnz_not_taken_cycles + wait - pass;
  int left = moment - (machine_.entry_latency + n_cycles_);
  while (left > longest_delay) {
    const int passes = std::min((left - fixed) / pass, longest_loop);
    emit(z80::ld_b_n, static_cast<Byte>(passes % longest_loop), z80::ld_n_cycles + wait);
    emit(z80::djnz, z80::back_to_djnz, (passes - 1) * pass + z80::djnz_not_taken_cycles + wait);
    left -= fixed + passes * pass;
  }
  z80_delay(left);
}

void Z80Emitter::finish() {
  emit(z80::ret);
  // Too big for the target's buffer, but whole: the frame is still made, with a warning.
  if (n_opcodes_ + n_data_ > vc_code_limit) std::fprintf(stderr, "velmora: %s\n", size_limit_message);
  const int cycles = std::min(n_cycles_, largest_header_cycles);
  code_[0] = static_cast<Byte>(n_opcodes_ & 0xFF);
  code_[1] = static_cast<Byte>(n_opcodes_ >> 8);
  code_[2] = static_cast<Byte>(cycles & 0xFF);
  code_[3] = static_cast<Byte>(cycles >> 8);
  std::memcpy(code_.data() + n_opcodes_, data_.data(), static_cast<std::size_t>(n_data_));
}
