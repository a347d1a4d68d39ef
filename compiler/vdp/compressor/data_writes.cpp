#include "compiler/vdp/compressor/write_spacing.h"
#include "compiler/vdp/compressor/z80_emitter.h"
#include "compiler/vdp/compressor/z80_ops.h"

int Z80Emitter::moment_of(const z80::Insn& write) const {
  return machine_.entry_latency + n_cycles_ + z80::port_write_offset(write);
}

// Writes while the VDP draws are spaced by the delays that follow them; this catches the rest: the first write
// after the fast time, whose predecessor went out at full speed, and a write that follows a counted loop.
void Z80Emitter::keep_spacing(const z80::Insn& write) {
  const int moment = moment_of(write);
  const int spacing = machine_.write_spacing();
  if (moment >= timings_.t_fast && moment - last_write_moment_ < spacing) {
    z80_delay(last_write_moment_ + spacing - moment);
  }
}

int Z80Emitter::write_data(const z80::Insn& write) {
  keep_spacing(write);
  const int moment = moment_of(write);
  emit(write);
  last_write_moment_ = moment;
  return moment;
}

void Z80Emitter::delay_after_write() { z80_delay(::delay_after_write(machine_.write_spacing())); }

// OUT (C),A; NOP; DEC B; JR NZ: one loop pass a write. The last pass falls through JR NZ in 7 cycles, and RET NZ
// (never taken) makes up the 5 missing.
int Z80Emitter::write_loop(int passes) {
  z80_ld_b(static_cast<Byte>(passes % longest_loop));
  keep_spacing(z80::out_c_a);
  const int first = moment_of(z80::out_c_a);
  emit(z80::out_c_a.op1, z80::out_c_a.op2, z80::out_c_a.cycles * passes);
  emit(z80::nop.op1, z80::nop.cycles * passes);
  emit(z80::dec_b.op1, z80::dec_b.cycles * passes);
  emit(z80::jr_nz, z80::back_to_loop_start, z80::jr_taken_cycles * (passes - 1) + z80::jr_not_taken_cycles);
  emit(z80::ret_nz);
  last_write_moment_ = first + loop_pass * (passes - 1);
  return first;
}
