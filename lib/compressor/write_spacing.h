#pragma once
#include "chip/machine.h"
#include "compressor/z80_ops.h"

// How the code keeps VRAM data writes one write spacing (Machine::write_spacing) apart while the VDP draws.

// Every data write instruction puts its byte out 3 cycles before it ends, and the soonest of them, OUT (n),A,
// 8 cycles after it starts (one more for each wait on its fetch): this long a delay after a write keeps the next
// one, whatever it is, spacing cycles away.
constexpr int delay_after_write(int spacing, int m1_wait = 0) {
  return spacing - z80::port_write_before_end - z80::port_write_offset(z80::out_to(0), m1_wait);
}

// A pass of the counted loop: OUT (C),A; NOP; DEC B; JR NZ taken. Waits on the fetches make it longer.
constexpr int loop_pass_on(int m1_wait) {
  return z80::cycles_on(z80::out_c_a, m1_wait) + z80::cycles_on(z80::nop, m1_wait) +
         z80::cycles_on(z80::dec_b, m1_wait) + z80::jr_taken_cycles + m1_wait;
}
inline constexpr int loop_pass = loop_pass_on(0);

// No code writes n bytes from a moment on (cycles from the interrupt) in fewer cycles than this: back to back with
// the quickest write instruction up to t_fast (one more, started just before it), one write spacing apart after
// it; less one of each for where the first and the last fall in their instructions.
constexpr long least_write_cycles(int n_bytes, int moment, const Machine& m) {
  const long quickest = z80::cycles_on(z80::out_to(m.data_port), m.m1_wait);
  const long fast_room = m.timings().t_fast > moment ? m.timings().t_fast - moment : 0;
  const long fast = n_bytes < fast_room / quickest + 1 ? n_bytes : fast_room / quickest + 1;
  return (fast - 1) * quickest + (n_bytes - fast - 1) * m.write_spacing();
}

// The longest delay that z80_delay knows.
inline constexpr int longest_delay = 21;

// The fastest clock needs the most cycles between writes: a loop pass is exactly that, and the delay after a write
// the longest there is. A change to the spacing, the loop or the delays must change the others with it.
inline constexpr int widest_spacing = Machine{.cpu_hz = Machine::fastest_cpu_hz}.write_spacing();
static_assert(loop_pass == widest_spacing, "a loop pass is one write's spacing at the fastest clock");
static_assert(delay_after_write(widest_spacing) == longest_delay, "the delays reach the spacing after any write");
