#include "compiler/vdp/compressor/compress_fit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "compiler/graphics/byte_lanes.h"
#include "compiler/vdp/compressor/z80_ops.h"
#include "compiler/vdp/vdp_chip.h"

namespace {
constexpr int picture_rows = picture_height / 8;
constexpr int row_pixels = 8 * picture_width;

// One character row of the picture: where its bytes are in the tables (top half first) and in VRAM, and where
// its pixels are in the picture (stored bottom line first).
struct Row {
  int names, patterns;
  HalfVram vram;
  int pixels;
};
constexpr Row row_at(int r) {
  const int k = r % bank_rows;
  const HalfVram half = half_vram(r / bank_rows);
  return {r * picture_columns, r * half_row_pattern_bytes,
          {half.names + screen_columns * k, half.generator + half_row_pattern_bytes * k,
           half.colours + half_row_pattern_bytes * k},
          (picture_height - 8 - 8 * r) * picture_width};
}
static_assert(first_picture_row(row_at(11).vram.colours) == 11 && picture_row_of_name(row_at(11).vram.names) == 11);

// The words of the VRAM copies that differ from the tables, with what they hold: putting them back undoes a frame
// compiled against the copies.
class CopiesJournal {
 public:
  CopiesJournal(const VdpTables& t, const VdpCopies& c) {
    note(t.patnam.data(), c.patnam.data(), 2 * half_names);
    note(t.patgen.data(), c.patgen.data(), 2 * half_pattern_bytes);
    note(t.patcol.data(), c.patcol.data(), 2 * half_pattern_bytes);
  }
  int differing_words() const { return n_words_; }
  // Counted only when asked: a frame with few differing words can fit whatever they hold.
  int differing_bytes() const {
    int n = 0;
    for (const Word& w : std::span(words_).first(static_cast<std::size_t>(n_words_))) {
      n += 8 - byte_lanes::count_lanes(byte_lanes::zero_bytes(w.was ^ byte_lanes::load(w.table)));
    }
    return n;
  }
  void restore() const {
    for (const Word& w : std::span(words_).first(static_cast<std::size_t>(n_words_))) byte_lanes::store(w.at, w.was);
  }

 private:
  // Most of a frame's tables are as before: a block of 64 bytes is passed over as a whole when it is.
  void note(const Byte* table, Byte* copy, int n) {
    constexpr int block = 64;
    static_assert(2 * half_names % block == 0 && 2 * half_pattern_bytes % block == 0);
    for (int b = 0; b < n; b += block) {
      std::uint64_t differ = 0;
      for (int i = b; i < b + block; i += 8) differ |= byte_lanes::load(copy + i) ^ byte_lanes::load(table + i);
      if (differ == 0) continue;
      for (int i = b; i < b + block; i += 8) {
        const std::uint64_t was = byte_lanes::load(copy + i);
        if (was != byte_lanes::load(table + i)) words_[static_cast<std::size_t>(n_words_++)] = {copy + i, table + i, was};
      }
    }
  }

  struct Word {
    Byte* at;
    const Byte* table;
    std::uint64_t was;
  };
  // Uninitialised: only the first n_words_ are ever read.
  std::array<Word, (2 * half_names + 4 * half_pattern_bytes) / 8> words_;
  int n_words_ = 0;
};

// No code writes n bytes in fewer cycles than this: back to back with the quickest write instruction up to t_fast
// (one more, started just before it), one write spacing apart after it; less one of each for where the first and
// the last fall in their instructions.
bool cannot_fit(int n_bytes, const Machine& m) {
  const long quickest = z80::cycles_on(z80::out_to(m.data_port), m.m1_wait);
  const long fast_room = std::max(0, m.timings().t_fast - m.entry_latency);
  const long fast = std::min<long>(n_bytes, fast_room / quickest + 1);
  const long spacing = m.write_spacing();
  return (fast - 1) * quickest + (n_bytes - fast - 1) * spacing > m.fit_cycles();
}

// The default mode's frame, kept only when it fits; when not, the copies and the marks are put back as they were.
bool whole_frame_fits(std::optional<VdpCompressor>& vc, const Machine& machine, const VdpTables& tables,
                      const VdpCopies& copies, Byte* picture, const CopiesJournal& journal) {
  vc.emplace();
  vc->set_machine(machine);
  const VdpCompressor::Checkpoint start = vc->checkpoint();
  compress_frame(*vc, tables, copies, picture);
  if (fits(*vc)) return true;
  vc->rewind(start);
  journal.restore();
  return false;
}

// What compiling a row changes in the copies: its bytes.
class RowCopies {
 public:
  RowCopies(const Row& row, const VdpCopies& copies) : row_(row), copies_(copies) {
    std::memcpy(names_.data(), copies.patnam.data() + row.names, names_.size());
    std::memcpy(patterns_.data(), copies.patgen.data() + row.patterns, patterns_.size());
    std::memcpy(colours_.data(), copies.patcol.data() + row.patterns, colours_.size());
  }
  void restore() const {
    std::memcpy(copies_.patnam.data() + row_.names, names_.data(), names_.size());
    std::memcpy(copies_.patgen.data() + row_.patterns, patterns_.data(), patterns_.size());
    std::memcpy(copies_.patcol.data() + row_.patterns, colours_.data(), colours_.size());
  }

 private:
  Row row_;
  VdpCopies copies_;
  std::array<Byte, picture_columns> names_;
  std::array<Byte, half_row_pattern_bytes> patterns_, colours_;
};

bool row_same(const Row& row, const VdpTables& t, const VdpCopies& c) {
  return std::memcmp(t.patnam.data() + row.names, c.patnam.data() + row.names, picture_columns) == 0 &&
         std::memcmp(t.patgen.data() + row.patterns, c.patgen.data() + row.patterns, half_row_pattern_bytes) == 0 &&
         std::memcmp(t.patcol.data() + row.patterns, c.patcol.data() + row.patterns, half_row_pattern_bytes) == 0;
}

// The row's names, then its patterns and colours in the default mode's two passes: the table compressors over a
// table one row high.
void compress_row(VdpCompressor& vc, const Row& row, const VdpTables& t, const VdpCopies& c, Byte* picture) {
  constexpr int h = 8;
  const Byte* names = t.patnam.data() + row.names;
  vc.compress_patnam(picture_width, h, names, c.patnam.data() + row.names, row.vram.names);
  const std::span<Byte> marks = picture ? std::span<Byte>(picture + row.pixels, row_pixels) : std::span<Byte>();
  for (const PatternPass pass : {PatternPass::quick, PatternPass::full}) {
    vc.compress_patgen(picture_width, h, names, t.patgen.data() + row.patterns, c.patgen.data() + row.patterns,
                       row.vram.generator, pass);
    vc.compress_patcol(picture_width, h, names, t.patcol.data() + row.patterns, c.patcol.data() + row.patterns,
                       row.vram.colours, pass, marks);
  }
}

// Whole rows in the beam's order, while each ends before its own deadline and within the budget: the first row
// that does not ends the frame, and the rows from it down are left to the next frames. Rows below could still fit
// (their deadlines come later), but taking them would leave a gap that a viewer sees as scattered blocks.
void compress_rows(std::optional<VdpCompressor>& vc, const Machine& machine, const VdpTables& tables,
                   const VdpCopies& copies, Byte* picture) {
  vc.emplace();
  vc->set_machine(machine);
  vc->set_machine_timings();
  const int ret_cycles = z80::cycles_on(z80::ret, machine.m1_wait);
  for (int r = 0; r < picture_rows; ++r) {
    const Row row = row_at(r);
    if (row_same(row, tables, copies)) continue;
    const RowCopies before(row, copies);
    const VdpCompressor::Checkpoint checkpoint = vc->checkpoint();
    compress_row(*vc, row, tables, copies, picture);
    if (vc->n_cycles() + ret_cycles <= machine.fit_cycles() && vc->n_row_late() == 0) continue;
    vc->rewind(checkpoint);
    before.restore();
    break;
  }
  vc->finish();
}
}  // namespace

bool fits(const VdpCompressor& vc) { return vc.n_cycles() <= vc.machine().fit_cycles() && vc.n_row_late() == 0; }

void compress_frame_fit(std::optional<VdpCompressor>& vc, const Machine& machine, const VdpTables& tables,
                        const VdpCopies& copies, Byte* picture) {
  const CopiesJournal journal(tables, copies);
  const bool hopeless = cannot_fit(8 * journal.differing_words(), machine) &&
                        cannot_fit(journal.differing_bytes(), machine);
  if (!hopeless && whole_frame_fits(vc, machine, tables, copies, picture, journal)) return;
  compress_rows(vc, machine, tables, copies, picture);
}
