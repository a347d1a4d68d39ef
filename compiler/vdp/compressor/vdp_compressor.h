#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>

#include "compiler/vdp/compressor/machine.h"
#include "compiler/vdp/compressor/z80_ops.h"
#include "render/byte.h"

// Buffers of one compressed frame: code up to 40000 bytes, OUTI data up to 20000. The frame as a whole should
// stay within 40000 bytes too; beyond that finish only warns.
inline constexpr int vc_code_limit = 40000;
inline constexpr int vc_data_limit = 20000;
inline constexpr int vc_header_bytes = 4;

// Writes timed Z80 code that brings the target's VRAM from the previous frame to the new one, keeping track of
// what A holds, folding loads into pending delays, and packing the program with its OUTI data into one frame.
// The program is entered with C = the data port, D = 2, E = 4, HL at the first data byte, A = A' = 0.
class VdpCompressor {
 public:
  VdpCompressor();

  // Cycles per frame, and the moments (in cycles from the frame interrupt) when fast writes end and colour bytes
  // may be late.
  void set_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans);
  // The machine the code is for: its ports, the spacing of writes while the VDP draws, and the cycles from the
  // frame interrupt to the code's first instruction, where the timing clock starts. Its timings are set by
  // set_timings, or set_machine_timings.
  void set_machine(const Machine& machine) { machine_ = machine; }
  void set_machine_timings();
  const Machine& machine() const { return machine_; }

  void emit(Byte op, int n_cycles);
  void emit(Byte op1, Byte op2, int n_cycles);
  void emit(const z80::Insn& insn);
  void emitdata(Byte b);

  // A delay of at least n cycles (1 to 21), recorded so that a load right after it can take its place.
  void z80_delay(int n);
  void z80_undelay();
  // Loads in the fewest cycles, inside a pending delay when there is one; A is tracked, B is not.
  void z80_ld_a(Byte n);
  void z80_ld_b(Byte n);
  // vdp_addr: where the VDP's address is known to be, -1 when unknown; sends only the bytes that change.
  void set_vdp_addr(int vdp_next, int& vdp_addr);

  // Judges colour byte i of a w x h half, written at moment (cycles from the interrupt), against its deadline;
  // counts it and marks it in the picture at data8 (when not null) if it came after the safe time.
  void mark_time(Byte* data8, int stride8, int w, int h, int i, int moment);

  // Delta compression of one half of a table against its copy of VRAM; the copy is updated byte by byte.
  void compress_patnam(int w, int h, const Byte* patnam, Byte* patnam_prev, int patnam_base_addr);
  void compress_patgen(int w, int h, const Byte* patnam, const Byte* patgen, Byte* patgen_prev, int patgen_base_addr,
                       int quick);
  void compress_patcol(int w, int h, const Byte* patnam, const Byte* patcol, Byte* patcol_prev, int patcol_base_addr,
                       int quick);

  // Ends the code with RET, writes the header (length, cycles) and appends the data: the frame is complete.
  void finish();
  const Byte* get_compressed_data() const { return code.data(); }
  int get_compressed_data_length() const { return n_opcodes + n_data; }
  std::span<const Byte> compressed_frame() const {
    return {code.data(), static_cast<std::size_t>(get_compressed_data_length())};
  }

  std::string stats_text() const;
  std::string stats_summary_text() const;
  void stats() const;
  void stats_summary() const;

  int n_stepback;
  int n_lit_null;
  int n_lit_4;
  int n_pat_same;
  int n_pat_rep;
  int n_pat_seq;
  int n_pat_lit;
  int n_solid;
  int n_same;
  int n_rep;
  int n_lit;
  int t_fast;
  int t_safe;
  int t_scan;
  Byte reg_a;
  Byte reg_a_p;
  int n_opcodes_delay;
  int n_cycles_delay_reqd;
  int n_cycles_delay_actual;
  int n_opcodes;
  int n_data;
  int n_cycles;
  // The code, header first; finish appends the data right after it, so it has room for both.
  std::array<Byte, vc_code_limit + vc_data_limit> code;
  std::array<Byte, vc_data_limit> data;
  bool timing_warning;
  bool timing_error;
  int n_late = 0;         // colour bytes written at or after their deadlines
  Byte* data8 = nullptr;  // preview picture for late-write marks; not owned; null disables them

 private:
  void use_timings(const VdpTimings& t);
  // The port moment, from the interrupt, of the write instruction if it were emitted now.
  int moment_of(const z80::Insn& write) const;
  // Emits a data write, first delaying it when the previous one is too near for the VDP; returns its moment.
  int write_data(const z80::Insn& write);
  // Delays the next instruction, a data write, until it keeps the spacing from the previous one.
  void keep_spacing(const z80::Insn& write);

  enum class Table { generator, colour };
  void compress_patterns(Table table, int w, int h, const Byte* patnam, const Byte* p, Byte* p_prev, int base_addr,
                         int quick);
  bool load_into_delay(const std::optional<z80::Insn>& short_load, Byte ld_n, Byte n);
  void write_run(Table table, int w, int h, const Byte* p, Byte* p_prev, int i, int len);

  Machine machine_;
  static constexpr int no_write_yet = -1'000'000;
  int last_write_moment_ = no_write_yet;
};

// Surplus cycles of the delay that z80_delay(n) emits.
int wasted_delay(int n);
// Paints the first two pixels of the 8-pixel run that colour byte i of a w x h half colours.
void mark(Byte* data8, int stride8, int w, int h, int i, int col);
Byte rlca(Byte b);
Byte rrca(Byte b);
// Length of the run of bytes equal to p[0] whose copies differ, at most n; run_0xff never runs 0xFF.
int run(const Byte* p, const Byte* p_prev, int n);
int run_0xff(const Byte* p, const Byte* p_prev, int n);
