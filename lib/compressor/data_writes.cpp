#include <algorithm>
#include <array>
#include <cstring>

#include "compressor/write_spacing.h"
#include "compressor/z80_emitter.h"
#include "compressor/z80_ops.h"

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
  const z80::Insn w = write;  // a copy: the code's stores might otherwise be to it, and it would be read again
  keep_spacing(w);
  const int first = moment_of(w);
  // After the first, which keeps its spacing from the write before it, every write is one piece of code: the
  // write and the delay after it, which keeps the next write one spacing away without another.
  const delay_table::DelayCode& delay = delay_code(std::max(after_write_, 0));
  const int piece = w.size + delay.n_bytes;
  const int step = cycles_of(w) + delay.cycles;
  room_for_code(piece * count);
  // Each piece is laid down from its two parts, the write's 2 bytes and all 4 of the delay's, each over the last
  // one's tail: the buffer has room for the data after the code, and bytes past the code are unread.
  const std::array<Byte, 2> ops = {w.op1, w.op2};
  const std::array<Byte, 4> delay_bytes = delay.bytes;
  Byte* out = code_.data() + n_opcodes_;
  for (int k = 0; k < count; ++k, out += piece) {
    std::memcpy(out, ops.data(), ops.size());
    std::memcpy(out + w.size, delay_bytes.data(), delay_bytes.size());
  }
  n_opcodes_ = static_cast<int>(out - code_.data());
  n_cycles_ += step * count;
  // The last delay is recorded as z80_delay records it (none when no delay is needed).
  if (after_write_ > 0)
    record_delay(delay, after_write_);
  else
    end_delay_record();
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
