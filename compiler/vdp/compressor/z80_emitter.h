#pragma once
#include <array>
#include <cstring>
#include <span>

#include "compiler/vdp/compressor/delays.h"
#include "compiler/vdp/compressor/machine.h"
#include "compiler/vdp/compressor/write_spacing.h"
#include "compiler/vdp/compressor/z80_ops.h"
#include "render/byte.h"

// Buffers of one compressed frame: code up to 40000 bytes, OUTI data up to 20000. The frame as a whole should
// stay within 40000 bytes too; beyond that finish only warns.
inline constexpr int vc_code_limit = 40000;
inline constexpr int vc_data_limit = 20000;
inline constexpr int vc_header_bytes = 4;
// A loop of DJNZ form takes B = 0 as 256 passes.
inline constexpr int longest_loop = 256;

// How the emitter made A and B hold the values asked for.
struct LoadCounts {
  int n_lit_null = 0;  // loads of A left out: A already held the value
  int n_lit_4 = 0;     // loads done by a 1-byte, 4-cycle instruction instead of a 2-byte one
};

// Appends timed Z80 code and its OUTI data for one frame. It keeps the cycle count from the code's entry, what A
// and A' hold, the delay just emitted (a load right after it takes its place), and the moment of the last VRAM data
// write (writes while the VDP draws keep their spacing). Errors throw CompressorError.
// The program is entered with C = the data port, D = 2, E = 4, HL at the first data byte, A = A' = 0.
class Z80Emitter {
 public:
  // The machine the code is for: its ports, the spacing of writes while the VDP draws, and the cycles from the
  // frame interrupt to the code's first instruction, where the timing clock starts.
  void set_machine(const Machine& machine) {
    machine_ = machine;
    spacing_ = machine.write_spacing();
    after_write_ = ::delay_after_write(spacing_, machine.m1_wait);
    delays_ = &delay_table::delay_codes[static_cast<std::size_t>(machine.m1_wait)];
  }
  const Machine& machine() const { return machine_; }
  // When fast writes end and colour bytes may be late, in cycles from the frame interrupt.
  void set_timings(const VdpTimings& timings) { timings_ = timings; }
  const VdpTimings& timings() const { return timings_; }

  void emit(Byte op, int n_cycles) {
    room_for_code(1);
    code_[static_cast<std::size_t>(n_opcodes_++)] = op;
    n_cycles_ += n_cycles;
    end_delay_record();
  }
  void emit(Byte op1, Byte op2, int n_cycles) {
    room_for_code(2);
    code_[static_cast<std::size_t>(n_opcodes_++)] = op1;
    code_[static_cast<std::size_t>(n_opcodes_++)] = op2;
    n_cycles_ += n_cycles;
    end_delay_record();
  }
  // One instruction, counted on the machine: with its waits.
  void emit(const z80::Insn& insn) {
    if (insn.size == 1) {
      emit(insn.op1, cycles_of(insn));
    } else {
      emit(insn.op1, insn.op2, cycles_of(insn));
    }
  }
  int cycles_of(const z80::Insn& insn) const { return z80::cycles_on(insn, machine_.m1_wait); }
  // A pass of the counted loop on the machine.
  int loop_pass() const { return loop_pass_on(machine_.m1_wait); }
  void emitdata(Byte b) {
    if (n_data_ + 1 > vc_data_limit) size_limit_exceeded();
    data_[static_cast<std::size_t>(n_data_++)] = b;
  }

  // A delay of at least n cycles (1 to 21) on the machine, recorded so that a load right after it can take its
  // place.
  void z80_delay(int n) {
    if (n <= 0) return;
    const delay_table::DelayCode& delay = delay_code(n);
    room_for_code(delay.n_bytes);
    // All 4 bytes are copied: the buffer has room for the data after the code, and bytes past the code are unread.
    std::memcpy(code_.data() + n_opcodes_, delay.bytes.data(), delay.bytes.size());
    n_opcodes_ += delay.n_bytes;
    n_cycles_ += delay.cycles;
    record_delay(delay, n);
  }
  void z80_undelay() {
    n_opcodes_ -= n_opcodes_delay_;
    n_cycles_ -= n_cycles_delay_actual_;
    end_delay_record();
  }
  // Loads in the fewest cycles, inside a pending delay when there is one; A is tracked, B is not.
  void z80_ld_a(Byte n);
  void z80_ld_b(Byte n);
  // INC A on its own, never folded into a delay: the next number of an ascending sequence.
  void z80_inc_a();
  // vdp_addr: where the VDP's address is known to be, -1 when unknown; sends only the bytes that change.
  void set_vdp_addr(int vdp_next, int& vdp_addr) {
    if (vdp_next != vdp_addr) change_vdp_addr(vdp_next, vdp_addr);
  }

  // The port moment, from the interrupt, of the write instruction if it were emitted now.
  int moment_of(const z80::Insn& write) const {
    return machine_.entry_latency + n_cycles_ + z80::port_write_offset(write, machine_.m1_wait);
  }
  // Emits a data write, first delaying it when the previous one is too near for the VDP; returns its moment.
  int write_data(const z80::Insn& write) {
    keep_spacing(write);
    const int moment = moment_of(write);
    emit(write);
    last_write_moment_ = moment;
    return moment;
  }
  // Emits count writes by the instruction back to back, all before t_fast; returns the moment of the first.
  int write_fast_run(const z80::Insn& write, int count);
  // Emits OUTI for as many of bytes, from the first, as the VDP takes back to back before t_fast, and appends
  // them to the data; returns how many.
  int write_fast_literals(std::span<const Byte> bytes);
  // Emits count writes by the instruction (at least one), all at or after t_fast, each followed by the delay after a
  // write, as write_data and delay_after_write would one by one. The first keeps its spacing from the write before
  // it; the others go out one step apart.
  struct Moments {
    int first, step;
  };
  Moments write_spaced(const z80::Insn& write, int count);
  // write_spaced by OUTI for each of bytes, appended to the data.
  Moments write_spaced_literals(std::span<const Byte> bytes);
  // How many writes of A back to back, at most count, the VDP takes at full speed from now on.
  int fast_writes_left(const z80::Insn& write, int count) const;
  // After a write at or after t_fast: the delay that keeps the next write, whatever it is, one spacing away.
  void delay_after_write() { z80_delay(after_write_); }
  // Writes A passes times (1 to longest_loop) one loop pass apart, in a counted loop that loads B itself;
  // returns the moment of the first write.
  int write_loop(int passes);

  // Emits code that does nothing until at least the moment (cycles from the interrupt): the next instruction
  // starts there or a little later. B is lost.
  void wait_until(int moment);

  // Ends the code with RET, writes the header (length, cycles) and appends the data: the frame is complete.
  void finish();
  std::span<const Byte> compressed_frame() const {
    return {code_.data(), static_cast<std::size_t>(n_opcodes_ + n_data_)};
  }

  // The code so far, its 4 header bytes first (filled in by finish).
  std::span<const Byte> code() const { return {code_.data(), static_cast<std::size_t>(n_opcodes_)}; }
  int n_data() const { return n_data_; }
  int n_cycles() const { return n_cycles_; }
  // The port moment of the latest data write, from the interrupt; far before the interrupt when none came yet.
  int last_write_moment() const { return last_write_moment_; }

  // Where the code has got to: rewind drops everything emitted after it, as if it had never been.
  struct Checkpoint {
    int n_opcodes, n_data, n_cycles, last_write_moment;
    Byte reg_a, reg_a_p;
    int n_opcodes_delay, n_cycles_delay_reqd, n_cycles_delay_actual;
    LoadCounts load_counts;
    // A load after the checkpoint may have taken a pending delay's place: its bytes come back with it.
    std::array<Byte, 4> delay_bytes;
  };
  Checkpoint checkpoint() const {
    Checkpoint c{n_opcodes_,      n_data_,         n_cycles_,           last_write_moment_,     reg_a_,
                 reg_a_p_,        n_opcodes_delay_, n_cycles_delay_reqd_, n_cycles_delay_actual_, load_counts_,
                 {}};
    std::memcpy(c.delay_bytes.data(), code_.data() + n_opcodes_ - n_opcodes_delay_,
                static_cast<std::size_t>(n_opcodes_delay_));
    return c;
  }
  void rewind(const Checkpoint& c) {
    std::memcpy(code_.data() + c.n_opcodes - c.n_opcodes_delay, c.delay_bytes.data(),
                static_cast<std::size_t>(c.n_opcodes_delay));
    n_opcodes_ = c.n_opcodes;
    n_data_ = c.n_data;
    n_cycles_ = c.n_cycles;
    last_write_moment_ = c.last_write_moment;
    reg_a_ = c.reg_a;
    reg_a_p_ = c.reg_a_p;
    n_opcodes_delay_ = c.n_opcodes_delay;
    n_cycles_delay_reqd_ = c.n_cycles_delay_reqd;
    n_cycles_delay_actual_ = c.n_cycles_delay_actual;
    load_counts_ = c.load_counts;
  }
  Byte reg_a() const { return reg_a_; }
  const LoadCounts& load_counts() const { return load_counts_; }

 private:
  // Delays the next instruction, a data write or a control byte, until it keeps the spacing from the previous data
  // write: the first write after the fast time, whose predecessor went out at full speed, and a write that follows
  // a counted loop.
  void keep_spacing(const z80::Insn& write) {
    const int moment = moment_of(write);
    if (moment >= timings_.t_fast && moment - last_write_moment_ < spacing_) {
      z80_delay(last_write_moment_ + spacing_ - moment);
    }
  }
  void room_for_code(int bytes) const {
    if (n_opcodes_ + bytes > vc_code_limit) size_limit_exceeded();
  }
  [[noreturn]] static void size_limit_exceeded();
  [[noreturn]] static void delay_unknown(int n);
  void change_vdp_addr(int vdp_next, int& vdp_addr);
  // OUT to the control port, spaced from the last data write where the machine needs it (Machine).
  void write_address_byte();
  // short_load: the one-byte form, or null when there is none.
  bool load_into_delay(const z80::Insn* short_load, Byte ld_n, Byte n);
  void end_delay_record() { n_opcodes_delay_ = n_cycles_delay_reqd_ = n_cycles_delay_actual_ = 0; }
  // The machine's code for a delay of at least n cycles (0 to 21).
  const delay_table::DelayCode& delay_code(int n) const {
    if (n > longest_delay) delay_unknown(n);
    return (*delays_)[static_cast<std::size_t>(n)];
  }
  // The delay for n cycles just emitted as code, so that a load right after it can take its place.
  void record_delay(const delay_table::DelayCode& delay, int n) {
    n_opcodes_delay_ = delay.n_bytes;
    n_cycles_delay_reqd_ = n;
    n_cycles_delay_actual_ = delay.cycles;
  }

  Machine machine_;
  int spacing_ = machine_.write_spacing();  // Machine::write_spacing, worked out once
  int after_write_ = ::delay_after_write(spacing_, machine_.m1_wait);  // and the delay after a write
  const delay_table::DelayCodes* delays_ = &delay_table::delay_codes[0];  // the machine's
  VdpTimings timings_{};
  LoadCounts load_counts_;
  int n_opcodes_ = vc_header_bytes;
  int n_cycles_ = 0;
  Byte reg_a_ = 0;
  Byte reg_a_p_ = 0;
  // The delay just emitted: its bytes, the cycles asked for and the cycles it takes; all 0 after anything else.
  int n_opcodes_delay_ = 0;
  int n_cycles_delay_reqd_ = 0;
  int n_cycles_delay_actual_ = 0;
  int n_data_ = 0;
  static constexpr int no_write_yet = -1'000'000;
  int last_write_moment_ = no_write_yet;
  // The code, header first; finish appends the data right after it, so it has room for both. Both are left
  // uninitialised: only their used fronts are ever read.
  std::array<Byte, vc_code_limit + vc_data_limit> code_;
  std::array<Byte, vc_data_limit> data_;
};

// Surplus cycles of the delay that z80_delay(n) emits.
int wasted_delay(int n);
Byte rlca(Byte b);
Byte rrca(Byte b);
