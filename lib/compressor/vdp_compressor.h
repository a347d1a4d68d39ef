#pragma once
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/byte.h"
#include "chip/machine.h"
#include "chip/vdp_chip.h"
#include "compressor/z80_emitter.h"

// Byte i of a half of the generator or colour table, w bytes to a character row: its character row of the half and
// its place in that row. skip moves on without a division.
struct TableByte {
  TableByte(int i, int w) : i(i), row(i / w), col(i % w) {}
  // n bytes on, at most to the start of the next character row.
  void skip(int n, int w) {
    i += n;
    col += n;
    if (col == w) {
      col = 0;
      ++row;
    }
  }
  int i, row, col;
};

// The two passes over the generator and colour tables: the quick one leaves out the cells shown by solid patterns
// and the generator bytes 0xFF; the full one sends whatever is still different.
enum class PatternPass { quick, full };

// How the table compressors sent the bytes of their tables.
struct TableCounts {
  int n_pat_same = 0;  // names unchanged
  int n_pat_rep = 0;   // names sent in runs of equal names
  int n_pat_seq = 0;   // names sent as the next of an ascending sequence
  int n_pat_lit = 0;   // names sent as OUTI data
  int n_solid = 0;     // generator bytes 0xFF left to the full pass
  int n_same = 0;      // generator and colour bytes unchanged
  int n_rep = 0;       // generator and colour bytes sent in runs
  int n_lit = 0;       // generator and colour bytes sent as OUTI data
};

// Writes timed Z80 code that brings the target's VRAM from the previous frame to the new one, through its Z80
// emitter, and packs the program with its OUTI data into one frame. Errors throw CompressorError.
class VdpCompressor {
 public:
  VdpCompressor();

  // Cycles per frame, and the moments (in cycles from the frame interrupt) when fast writes end and colour bytes
  // may be late.
  void set_timings(int cpu_speed, int refresh_rate, int fast_scans, int safe_scans, int total_scans);
  // The machine the code is for (see Z80Emitter::set_machine). Its timings are set by set_timings, or
  // set_machine_timings.
  void set_machine(const Machine& machine) { emitter_.set_machine(machine); }
  void set_machine_timings() { emitter_.set_timings(machine().timings()); }
  const Machine& machine() const { return emitter_.machine(); }
  const VdpTimings& timings() const { return emitter_.timings(); }

  // Code of the caller's own, around or instead of the tables' (see Z80Emitter).
  void emit(Byte op, int n_cycles) { emitter_.emit(op, n_cycles); }
  void emit(Byte op1, Byte op2, int n_cycles) { emitter_.emit(op1, op2, n_cycles); }
  void emitdata(Byte b) { emitter_.emitdata(b); }
  void z80_delay(int n) { emitter_.z80_delay(n); }
  void z80_undelay() { emitter_.z80_undelay(); }
  void z80_ld_a(Byte n) { emitter_.z80_ld_a(n); }
  void z80_ld_b(Byte n) { emitter_.z80_ld_b(n); }
  void set_vdp_addr(int vdp_next, int& vdp_addr) { emitter_.set_vdp_addr(vdp_next, vdp_addr); }
  void wait_until(int moment) { emitter_.wait_until(moment); }

  // Judges colour byte i of a w x h half whose first row is the picture's character row first_row (0 or 8),
  // written at moment (cycles from the interrupt), against its deadline; counts it and marks it in the picture
  // data8 (rows stride8 apart; empty marks nothing) if it came after the safe time.
  void mark_time(std::span<Byte> data8, int stride8, int w, int h, int i, int moment, int first_row) {
    mark_time(data8, stride8, h, TableByte(i, w), moment, first_row);
  }
  // From here on the tables are compressed a character row at a time, each row written whole after the VDP has
  // drawn it (--fit): its bytes are due when the row has been drawn, not before it is, and none shows late.
  void write_rows_after_drawn() { rows_after_drawn_ = true; }
  // A trial of --fit, of a frame that writes n_bytes: the table compressors give up at the start of a pass once
  // the frame can no longer end within cycles, RET not counted, with every byte before its row's deadline; what
  // they wrote up to there stays, and gave_up says so.
  void give_up_past(int cycles, int n_bytes) { trial_ = {cycles, n_bytes}; }
  bool gave_up() const { return trial_ && trial_->gave_up; }

  // Delta compression of one half of a table against its copy of VRAM; the copy is updated byte by byte. Late
  // colour writes are marked in data8, the half's w x h pixels of the preview (bottom row first); empty marks
  // nothing.
  void compress_patnam(int w, int h, const Byte* patnam, Byte* patnam_prev, int patnam_base_addr);
  void compress_patgen(int w, int h, const Byte* patnam, const Byte* patgen, Byte* patgen_prev, int patgen_base_addr,
                       PatternPass pass);
  void compress_patcol(int w, int h, const Byte* patnam, const Byte* patcol, Byte* patcol_prev, int patcol_base_addr,
                       PatternPass pass, std::span<Byte> data8 = {});

  // Ends the code with RET, writes the header (length, cycles) and appends the data: the frame is complete.
  void finish() { emitter_.finish(); }
  const Byte* get_compressed_data() const { return compressed_frame().data(); }
  int get_compressed_data_length() const { return static_cast<int>(compressed_frame().size()); }
  std::span<const Byte> compressed_frame() const { return emitter_.compressed_frame(); }

  // The code so far, its 4 header bytes first; its cycles.
  std::span<const Byte> code() const { return emitter_.code(); }
  int n_cycles() const { return emitter_.n_cycles(); }
  // What a finished frame's header says: its cycles, at most 65535; and whether that means playing it blank.
  int header_cycles() const { return std::min(n_cycles(), largest_header_cycles); }
  bool plays_blank() const { return machine().plays_blank(header_cycles()); }
  const LoadCounts& load_counts() const { return emitter_.load_counts(); }
  const TableCounts& table_counts() const { return table_counts_; }
  bool timing_warning() const { return timing_warning_; }  // a colour byte came after the safe time, in time
  bool timing_error() const { return timing_error_; }      // a colour byte came after its deadline
  int n_late() const { return n_late_; }                   // how many colour bytes did
  // How many bytes of the picture (names, patterns or colours) were written at or after their character row's
  // deadline, when the VDP may already be drawing the row: a row so written can show torn for a display frame.
  int n_row_late() const { return n_row_late_; }
  int last_write_moment() const { return emitter_.last_write_moment(); }

  // Where the compiling has got to: rewind drops what came after it, code, data, counts and marks. The copies of
  // VRAM are the caller's to restore. Marks are kept for a rewind only from the first checkpoint on, so a frame
  // compiled without one (the default mode's) records nothing.
  struct Checkpoint {
    Z80Emitter::Checkpoint emitter;
    TableCounts table_counts;
    bool timing_warning, timing_error;
    int n_late, n_row_late;
    std::size_t n_painted;
  };
  Checkpoint checkpoint() {
    keep_painted_ = true;
    return {emitter_.checkpoint(), table_counts_, timing_warning_, timing_error_, n_late_, n_row_late_,
            painted_.size()};
  }
  void rewind(const Checkpoint& c) {
    unpaint(c.n_painted);
    emitter_.rewind(c.emitter);
    table_counts_ = c.table_counts;
    timing_warning_ = c.timing_warning;
    timing_error_ = c.timing_error;
    n_late_ = c.n_late;
    n_row_late_ = c.n_row_late;
  }

  std::string stats_text() const;
  std::string stats_summary_text() const;
  void stats() const;
  void stats_summary() const;

 private:
  // mark_time for a byte whose place is known; the same for a byte of a table of w bytes to a character row.
  void mark_time(std::span<Byte> data8, int stride8, int h, const TableByte& b, int moment, int first_row) {
    // No deadline comes before the safe time: most writes need no more than this.
    if (moment >= timings().t_safe && !rows_after_drawn_) {
      judge_late_writes(data8, stride8, h, b, 1, row_writes(first_row + b.row, moment, 0, 1));
    }
  }
  // Of n writes of the picture's character row row at moments first, first + step, ...: how many come before the
  // safe time and before the row's deadline, and how many count against the row: those at or after its deadline
  // or, for rows written after the VDP drew them, those after the safe time but before it was drawn.
  struct RowWrites {
    int before_safe, before_deadline, row_late;
  };
  RowWrites row_writes(int row, int first, int step, int n) const;
  // Colour bytes b to b + n - 1 of one character row, written as w says: those after the safe time are late from
  // the row's deadline on, risky before it; marked so.
  void judge_late_writes(std::span<Byte> data8, int stride8, int h, const TableByte& b, int n, const RowWrites& w);
  // Marks n colour bytes of b's character row, the first of them from bytes after b, each on the first two pixels
  // of the 8-pixel run it colours, keeping what the pixels held so that a rewind can put them back.
  void paint(std::span<Byte> data8, int stride8, int h, const TableByte& b, int from, int n, Byte col);
  // Puts back the pixels painted after the first keep marks.
  void unpaint(std::size_t keep);
  // Counts a write of the picture's character row row (none when negative) at moment if it counts against the row.
  void judge_row(int row, int moment) {
    // Rows written after the VDP drew them start later than that, long after the safe time.
    if (moment >= timings().t_safe && row >= 0) n_row_late_ += row_writes(row, moment, 0, 1).row_late;
  }
  // Whether a trial gives up now, asked before each table pass: when the code so far or the least time its bytes
  // still to write take no longer ends within the trial's cycles, or a byte has reached its row's deadline.
  bool give_up() {
    if (!trial_) return false;
    const int cycles = emitter_.n_cycles();
    const int moment = machine().entry_latency + cycles;
    const long least = least_write_cycles(trial_->n_bytes - bytes_written(), moment, machine());
    trial_->gave_up = trial_->gave_up || n_row_late_ > 0 || cycles + least > trial_->most_cycles;
    return trial_->gave_up;
  }
  int bytes_written() const {
    const TableCounts& t = table_counts_;
    return t.n_pat_rep + t.n_pat_seq + t.n_pat_lit + t.n_rep + t.n_lit;
  }
  enum class Table { generator, colour };
  void compress_patterns(Table table, int w, int h, const Byte* patnam, const Byte* p, Byte* p_prev, int base_addr,
                         PatternPass pass, std::span<Byte> data8);
  void write_literals(Table table, int w, int h, const Byte* p, Byte* p_prev, int i, int count, int first_row,
                      std::span<Byte> data8);
  void write_run(Table table, int w, int h, const Byte* p, Byte* p_prev, int i, int len, int first_row,
                 std::span<Byte> data8);
  // Bytes k to k + count - 1 of a table's half went out at moments first, first + step, ...: judged a character
  // row at a time as judge_row and, in the colour table, mark_time judge each.
  void judge_writes(Table table, int w, int h, int k, int count, int first, int step, int first_row,
                    std::span<Byte> data8) {
    // Moments only grow: most writes end before any deadline can come.
    if (count > 0 && first + step * (count - 1) >= timings().t_safe) {
      judge_rows(table, w, h, k, count, first, step, first_row, data8);
    }
  }
  // judge_writes for writes of which some come after the safe time.
  void judge_rows(Table table, int w, int h, int k, int count, int first, int step, int first_row,
                  std::span<Byte> data8);

  Z80Emitter emitter_;
  TableCounts table_counts_;
  bool timing_warning_ = false;
  bool timing_error_ = false;
  int n_late_ = 0;
  int n_row_late_ = 0;
  struct Painted {
    Byte* at;
    std::array<Byte, 2> was;
  };
  std::vector<Painted> painted_;
  bool keep_painted_ = false;  // a checkpoint was taken: marks may be rewound
  bool rows_after_drawn_ = false;
  struct Trial {
    int most_cycles, n_bytes;
    bool gave_up = false;
  };
  std::optional<Trial> trial_;
};

// Length of the run of bytes equal to p[0] whose copies differ, at most n; run_0xff never runs 0xFF.
int run(const Byte* p, const Byte* p_prev, int n);
int run_0xff(const Byte* p, const Byte* p_prev, int n);
