#include <array>
#include <cstring>

#include "compiler/vdp/compressor/write_spacing.h"
#include "compiler/vdp/compressor/z80_emitter.h"
#include "compiler/vdp/compressor/z80_ops.h"

int Z80Emitter::fast_writes_left(const z80::Insn& write, int count) const {
  const int before_fast_end = timings_.t_fast - moment_of(write);
  if (before_fast_end <= 0) return 0;
  const int cycles = cycles_of(write);
  // Most runs end well before t_fast: then they all go, without a division.
  if (cycles * (count - 1) < before_fast_end) return count;
  return (before_fast_end + cycles - 1) / cycles;
}

// At full speed no write needs a delay: the run's code is the one instruction count times.
int Z80Emitter::write_fast_run(const z80::Insn& write, int count) {
  const int first = moment_of(write);
  if (count == 0) return first;
  room_for_code(write.size * count);
  Byte* out = code_.data() + n_opcodes_;
  for (int k = 0; k < count; ++k, out += write.size) {
    out[0] = write.op1;
    if (write.size == 2) out[1] = write.op2;
  }
  n_opcodes_ += write.size * count;
  n_cycles_ += cycles_of(write) * count;
  end_delay_record();
  last_write_moment_ = first + cycles_of(write) * (count - 1);
  return first;
}

int Z80Emitter::write_fast_literals(std::span<const Byte> bytes) {
  const int count = fast_writes_left(z80::outi, static_cast<int>(bytes.size()));
  if (n_data_ + count > vc_data_limit) size_limit_exceeded();
  write_fast_run(z80::outi, count);
  std::memcpy(data_.data() + n_data_, bytes.data(), static_cast<std::size_t>(count));
  n_data_ += count;
  return count;
}

Z80Emitter::Moments Z80Emitter::write_spaced(const z80::Insn& write, int count) {
  const int first = write_data(write);
  delay_after_write();
  // The code now ends in the write and its delay, which keeps the next write one spacing away without another:
  // every write after the first repeats that piece.
  const int piece = write.size + n_opcodes_delay_;
  const int step = cycles_of(write) + n_cycles_delay_actual_;
  room_for_code(piece * (count - 1));
  // All 8 bytes are copied each time, the next piece over the last one's tail: the buffer has room for the data
  // after the code, and bytes past the code are unread. A write takes at most 2 bytes.
  std::array<Byte, 8> code;
  static_assert(z80::outi.size + sizeof(delay_table::DelayCode::bytes) <= sizeof code);
  Byte* out = code_.data() + n_opcodes_;
  std::memcpy(code.data(), out - piece, code.size());
  for (int k = 1; k < count; ++k, out += piece) std::memcpy(out, code.data(), code.size());
  n_opcodes_ = static_cast<int>(out - code_.data());
  n_cycles_ += step * (count - 1);
  last_write_moment_ = first + step * (count - 1);
  return {first, step};
}

Z80Emitter::Moments Z80Emitter::write_spaced_literals(std::span<const Byte> bytes) {
  const int count = static_cast<int>(bytes.size());
  if (n_data_ + count > vc_data_limit) size_limit_exceeded();
  const Moments m = write_spaced(z80::outi, count);
  std::memcpy(data_.data() + n_data_, bytes.data(), bytes.size());
  n_data_ += count;
  return m;
}

// OUT (C),A; NOP; DEC B; JR NZ: one loop pass a write. The last pass falls through JR NZ in 7 cycles, and RET NZ
// (never taken) makes up the 5 missing.
int Z80Emitter::write_loop(int passes) {
  z80_ld_b(static_cast<Byte>(passes % longest_loop));
  keep_spacing(z80::out_c_a);
  const int first = moment_of(z80::out_c_a);
  const int wait = machine_.m1_wait;
  emit(z80::out_c_a.op1, z80::out_c_a.op2, cycles_of(z80::out_c_a) * passes);
  emit(z80::nop.op1, cycles_of(z80::nop) * passes);
  emit(z80::dec_b.op1, cycles_of(z80::dec_b) * passes);
  emit(z80::jr_nz, z80::back_to_loop_start,
       (z80::jr_taken_cycles + wait) * (passes - 1) + z80::jr_not_taken_cycles + wait);
  emit(z80::ret_nz);
  last_write_moment_ = first + loop_pass() * (passes - 1);
  return first;
}
