#include "compressor/compress_fit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "chip/vdp_chip.h"
#include "compressor/write_spacing.h"
#include "compressor/z80_ops.h"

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

// How many of the n bytes at a and b differ. Sixty-four bytes at a time, in vectors of sixteen that the compiler
// maps to the machine's own (SSE2 on x86-64).
int count_differing(const Byte* a, const Byte* b, int n) {
  using Lanes = unsigned char __attribute__((vector_size(16)));
  constexpr int lanes = sizeof(Lanes);
  constexpr int block = 4 * lanes;
  // Each lane counts up to 255 equal bytes before the counts are added up.
  constexpr int longest_stretch = 255 / 4 * block;
  const auto equal_lanes = [&](int i) {  // -1 in each lane where the bytes are equal
    Lanes x, y;
    std::memcpy(&x, a + i, lanes);
    std::memcpy(&y, b + i, lanes);
    return reinterpret_cast<Lanes>(x == y);
  };
  int equal = 0;
  const int whole = n / block * block;
  int i = 0;
  while (i < whole) {
    Lanes count{};
    for (const int end = std::min(whole, i + longest_stretch); i < end; i += block) {
      count -= equal_lanes(i) + equal_lanes(i + lanes) + equal_lanes(i + 2 * lanes) + equal_lanes(i + 3 * lanes);
    }
    for (int k = 0; k < lanes; ++k) equal += count[k];
  }
  for (; i < n; ++i) equal += a[i] == b[i];
  return n - equal;
}

// The VRAM copies as they were before a trial, and how many of their bytes differ from the tables: putting them
// back undoes a frame compiled against the copies.
class CopiesJournal {
 public:
  CopiesJournal(const VdpTables& t, const VdpCopies& c) : copies_(c) {
    std::memcpy(patnam_.data(), c.patnam.data(), patnam_.size());
    std::memcpy(patgen_.data(), c.patgen.data(), patgen_.size());
    std::memcpy(patcol_.data(), c.patcol.data(), patcol_.size());
    n_bytes_ = count_differing(t.patnam.data(), patnam_.data(), picture_names) +
               count_differing(t.patgen.data(), patgen_.data(), picture_pattern_bytes) +
               count_differing(t.patcol.data(), patcol_.data(), picture_pattern_bytes);
  }
  int differing_bytes() const { return n_bytes_; }
  void restore() const {
    std::memcpy(copies_.patnam.data(), patnam_.data(), patnam_.size());
    std::memcpy(copies_.patgen.data(), patgen_.data(), patgen_.size());
    std::memcpy(copies_.patcol.data(), patcol_.data(), patcol_.size());
  }

 private:
  VdpCopies copies_;
  // Uninitialised: filled by the constructor.
  std::array<Byte, picture_names> patnam_;
  std::array<Byte, picture_pattern_bytes> patgen_, patcol_;
  int n_bytes_;
};

// The default mode's frame, kept only when it fits; when not, the copies and the marks are put back as they were.
// The trial gives up as soon as it cannot fit, so a frame that misses early costs little of its compile.
bool whole_frame_fits(std::optional<VdpCompressor>& vc, const Machine& machine, const VdpTables& tables,
                      const VdpCopies& copies, Byte* picture, const CopiesJournal& journal) {
  vc.emplace();
  vc->set_machine(machine);
  vc->give_up_past(machine.fit_cycles() - z80::cycles_on(z80::ret, machine.m1_wait), journal.differing_bytes());
  const VdpCompressor::Checkpoint start = vc->checkpoint();
  compress_frame(*vc, tables, copies, picture);
  if (!vc->gave_up() && fits(*vc)) return true;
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

int bytes_to_write(const Row& row, const VdpTables& t, const VdpCopies& c) {
  return count_differing(t.patnam.data() + row.names, c.patnam.data() + row.names, picture_columns) +
         count_differing(t.patgen.data() + row.patterns, c.patgen.data() + row.patterns, half_row_pattern_bytes) +
         count_differing(t.patcol.data() + row.patterns, c.patcol.data() + row.patterns, half_row_pattern_bytes);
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

// Whole rows in the beam's order: each before the VDP starts to draw it while that works, then, from the first
// row that would miss its deadline, each after the VDP has drawn it (that row and the ones below then show their
// new pictures from the next display frame); the first row that does not end within the budget ends the frame,
// and the rows from it down are left to the next frames. Rows below could sometimes still beat the beam, but
// taking them would leave a gap that a viewer sees as scattered blocks. A row that cannot make it even at the
// quickest writes of its bytes is not compiled to find out.
void compress_rows(std::optional<VdpCompressor>& vc, const Machine& machine, const VdpTables& tables,
                   const VdpCopies& copies, Byte* picture) {
  vc.emplace();
  vc->set_machine(machine);
  vc->set_machine_timings();
  const VdpTimings t = machine.timings();
  // Code entered sooner than the entry latency writes sooner: a row written after the VDP drew it waits that much
  // longer, less the cycles that any write instruction takes to reach its port after the wait.
  const int sooner = machine.entry_latency - machine.soonest_entry() -
                     z80::port_write_offset(z80::out_to(machine.data_port), machine.m1_wait);
  const auto drawn = [&](int r) { return row_drawn(t, r) + std::max(sooner, 0); };
  const int ret_cycles = z80::cycles_on(z80::ret, machine.m1_wait);
  const int last_moment = machine.entry_latency + machine.fit_cycles() - ret_cycles;
  bool after_drawn = false;
  const auto from_now_after_drawn = [&] {
    after_drawn = true;
    vc->write_rows_after_drawn();
  };
  // Whether row r, with n_bytes to write, went out whole; when not, the frame ends.
  const auto write_row = [&](int r, int n_bytes) {
    const Row row = row_at(r);
    const RowCopies before(row, copies);
    for (;;) {
      const int now = machine.entry_latency + vc->n_cycles();
      const int start = after_drawn ? std::max(now, drawn(r)) : now;
      const long last_write = start + least_write_cycles(n_bytes, start, machine);
      if (last_write > last_moment) return false;
      if (!after_drawn && last_write >= colour_row_deadline(t, r)) {
        from_now_after_drawn();
        continue;
      }
      const VdpCompressor::Checkpoint checkpoint = vc->checkpoint();
      if (after_drawn) vc->wait_until(drawn(r));
      compress_row(*vc, row, tables, copies, picture);
      const bool in_budget = vc->n_cycles() + ret_cycles <= machine.fit_cycles();
      if (in_budget && vc->n_row_late() == 0) return true;
      vc->rewind(checkpoint);
      before.restore();
      if (!in_budget || after_drawn) return false;
      from_now_after_drawn();
    }
  };
  for (int r = 0; r < picture_rows; ++r) {
    const int n_bytes = bytes_to_write(row_at(r), tables, copies);
    if (n_bytes > 0 && !write_row(r, n_bytes)) break;
  }
  vc->finish();
}
}  // namespace

bool fits(const VdpCompressor& vc) { return vc.n_cycles() <= vc.machine().fit_cycles() && vc.n_row_late() == 0; }

void compress_frame_fit(std::optional<VdpCompressor>& vc, const Machine& machine, const VdpTables& tables,
                        const VdpCopies& copies, Byte* picture) {
  const CopiesJournal journal(tables, copies);
  if (least_write_cycles(journal.differing_bytes(), machine.entry_latency, machine) <= machine.fit_cycles() &&
      whole_frame_fits(vc, machine, tables, copies, picture, journal)) {
    return;
  }
  compress_rows(vc, machine, tables, copies, picture);
}
