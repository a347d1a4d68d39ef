/*
 * Runs one frame's code in the emulator and judges what it did. check_frame reads the layout, runs
 * the code, sorts its writes by VRAM table, times them against the beam and puts what went wrong
 * into words. The run's clock starts when the code is entered, so the frame interrupt lies at
 * minus the entry latency, and subtracting it gives the moments that are compared with the VDP's
 * deadlines. count_writes must come before find_problems, which reads the timing it fills in.
 */
#include "emulator/frame_check.h"

#include <algorithm>
#include <array>
#include <limits>

#include "chip/vdp_chip.h"

namespace {
constexpr int generator_end = generator_table + pattern_table_bytes;
constexpr int names_end = name_table + name_table_bytes;
constexpr int colours_end = colour_table + pattern_table_bytes;

// The picture's character row that the byte at addr shows in: a name, or a byte of patterns 0 to 191 of either
// half's generator or colour bank; none for any other address.
std::optional<int> picture_row(int addr) {
  for (const HalfVram& half : {top_half_vram, bottom_half_vram}) {
    for (const int table : {half.generator, half.colours}) {
      const int i = addr - table;
      // Both bounds must hold before the division, which then gives the row within this half; i is
      // negative for an address below the table.
      if (i >= 0 && i < half_pattern_bytes) return first_picture_row(table) + i / half_row_pattern_bytes;
    }
    const int name = addr - half.names;
    // The remainder is the screen column: names to the right of the picture share its rows but do
    // not belong to it.
    if (name >= 0 && name < bank_rows * screen_columns && name % screen_columns < picture_columns) {
      return picture_row_of_name(addr);
    }
  }
  return std::nullopt;
}

// The deadline of a picture colour byte at addr, or none for any other address.
std::optional<long> colour_deadline(int addr, const VdpTimings& t) {
  // picture_row also accepts names and patterns, so they are turned away first; this needs the
  // colour table to lie above both.
  if (addr < colour_table) return std::nullopt;
  const std::optional<int> row = picture_row(addr);
  if (!row) return std::nullopt;
  return colour_row_deadline(t, *row);
}

// When each row of the picture was written against the beam: before the VDP began to draw it, while it drew it,
// after it had drawn it.
struct RowWrites {
  // The bytes of one row can set several of these; the combination decides whether it shows torn.
  bool before = false, during = false, after = false;
  int late_colours = 0;
};

// A first pass gathers the flags of each row, and only then are rows judged, since tearing depends
// on all the writes to a row. The colour deadline stands for the start of drawing, for names and
// patterns too.
void judge_rows(std::span<const DataWrite> writes, long interrupt, const VdpTimings& t, WriteTiming& timing) {
  std::array<RowWrites, 2 * bank_rows> rows{};
  for (const DataWrite& w : writes) {
    const std::optional<int> row = picture_row(w.addr);
    if (!row) continue;
    const long moment = w.moment - interrupt;
    RowWrites& r = rows[static_cast<std::size_t>(*row)];
    if (moment < colour_row_deadline(t, *row)) {
      r.before = true;
    } else if (moment < row_drawn(t, *row)) {
      r.during = true;
    } else {
      r.after = true;
    }
    if (w.addr >= colour_table && moment >= colour_row_deadline(t, *row)) ++r.late_colours;
  }
  for (const RowWrites& r : rows) {
    // A name written before the deadline and a colour byte after the row is drawn tear it, even
    // with nothing written in between.
    if (r.during || (r.before && r.after)) {
      ++timing.torn_rows;
    } else if (r.after) {
      timing.late_after_drawn += r.late_colours;
    }
  }
}

void count_writes(FrameCheck& c, const Machine& target) {
  const std::vector<DataWrite>& writes = c.run.writes;
  for (const DataWrite& w : writes) {
    if (w.addr < generator_end) {
      ++c.generator_writes;
    } else if (w.addr < names_end) {
      ++c.name_writes;
    } else if (w.addr >= colour_table && w.addr < colours_end) {
      ++c.colour_writes;
    } else {
      ++c.other_writes;
    }
  }
  // With an entry latency of 100, a write at 50 on the run's clock is judged as 150 cycles after
  // the interrupt.
  c.timing = time_writes(writes, -target.entry_latency, target, c.run.address_writes);
}

void find_problems(FrameCheck& c, const Machine& target) {
  const FrameRun& r = c.run;
  auto& p = c.problems;
  // A run cut short has no meaningful final cycle count, stack or HL, so its reason stands alone.
  if (!r.returned) {
    p.push_back(r.unfinished);
    return;
  }
  if (!r.stack_balanced) p.push_back("the code returned with the stack moved");
  // The header's cycle field stops at 65535, so a run of 70000 cycles is right with 65535 there.
  const long expected = std::min<long>(r.cycles, largest_header_cycles);
  if (c.layout.header_cycles != expected) {
    p.push_back("the header says " + std::to_string(c.layout.header_cycles) + " cycles, the code took " +
                std::to_string(r.cycles));
  }
  // A negative count means HL ended below the data, which needs its own wording. Zero goes to the
  // second test and is right only for a frame without data.
  if (r.data_used < 0) {
    p.push_back("the code moved HL " + std::to_string(-r.data_used) + " bytes back from the start of its " +
                std::to_string(c.layout.data_length) + " data bytes");
  } else if (r.data_used != c.layout.data_length) {
    p.push_back("the code took " + std::to_string(r.data_used) + " data bytes of " +
                std::to_string(c.layout.data_length));
  }
  // Late colours and torn rows add no problem here: a frame can be clean and still have them.
  if (c.timing.crowded()) p.push_back(crowded_writes_problem(c.timing, target));
  if (r.register_writes > 0) p.push_back("the code wrote " + std::to_string(r.register_writes) + " VDP registers");
  if (r.stray_port_accesses > 0) {
    p.push_back("the code used ports other than the VDP's " + std::to_string(r.stray_port_accesses) + " times");
  }
}
}  // namespace

std::string crowded_writes_problem(const WriteTiming& timing, const Machine& target) {
  // crowded_writes includes the control bytes, so the difference is the VRAM writes alone.
  const int data = timing.crowded_writes - timing.crowded_address_writes;
  const std::string gap = " cycles after the previous one while the VDP draws (" +
                          std::to_string(timing.min_gap.value_or(0)) + " at the least): the VDP loses them";
  const std::string spacing = std::to_string(target.write_spacing());
  if (timing.crowded_address_writes == 0) return std::to_string(data) + " VRAM writes less than " + spacing + gap;
  return std::to_string(data) + " VRAM writes and " + std::to_string(timing.crowded_address_writes) +
         " address bytes less than " + spacing + " cycles after a VRAM write while the VDP draws (" +
         std::to_string(timing.min_gap.value_or(0)) + " at the least): the VDP loses those writes";
}

// Merges data writes and control bytes in one pass, so both lists must be in order of time.
WriteTiming time_writes(std::span<const DataWrite> writes, long interrupt, const Machine& target,
                        std::span<const long> address_writes) {
  const VdpTimings t = target.timings();
  const int spacing = target.write_spacing();
  WriteTiming timing;
  // A port write at moment after the data write at previous: before t_fast the VDP is not drawing and takes
  // writes back to back; while it draws it is still busy with that write for the spacing.
  // Counts a crowded one; says whether it was.
  const auto crowded = [&](long previous, long moment) {
    if (moment - interrupt < t.t_fast) return false;
    const long gap = moment - previous;
    // Gaps wide enough are recorded too, so the summary can show how near the spacing a good frame
    // came. With a spacing of 20, a gap of 20 passes and 19 is crowded.
    timing.min_gap = timing.min_gap ? std::min(*timing.min_gap, gap) : gap;
    timing.crowded_writes += gap < spacing;
    return gap < spacing;
  };
  std::size_t a = 0;
  // The control bytes before moment, after the data write k - 1 (none is judged before the first).
  const auto judge_address_bytes = [&](std::size_t k, long moment) {
    // The cursor moves on even when the target does not space control bytes, and each is measured
    // from the last data write, not from another control byte.
    for (; a < address_writes.size() && address_writes[a] < moment; ++a) {
      if (k > 0 && target.spaces_address_bytes()) {
        // crowded has already added this byte to crowded_writes; its result counts it again as one
        // of the control bytes.
        timing.crowded_address_writes += crowded(writes[k - 1].moment, address_writes[a]);
      }
    }
  };
  for (std::size_t k = 0; k < writes.size(); ++k) {
    const DataWrite& w = writes[k];
    judge_address_bytes(k, w.moment);
    const long moment = w.moment - interrupt;
    if (const std::optional<long> deadline = colour_deadline(w.addr, t)) {
      // A byte exactly at its deadline is late, and a late one is not counted as risky as well.
      if (moment >= *deadline) {
        ++timing.late_colour_writes;
      } else if (moment >= t.t_safe) {
        ++timing.risky_colour_writes;
      }
    }
    if (k > 0) crowded(writes[k - 1].moment, w.moment);
  }
  // Control bytes after the last data write are still waiting; the largest moment lets them all
  // through, to be measured from that write.
  judge_address_bytes(writes.size(), std::numeric_limits<long>::max());
  judge_rows(writes, interrupt, t, timing);
  return timing;
}

Result<void> check_frame(std::span<const Byte> frame, Vram& vram, const Machine& target, FrameCheck& check) {
  check = FrameCheck{};
  const Result<FrameLayout> layout = read_frame_layout(frame);
  if (!layout.ok()) return layout.failure();
  check.layout = *layout;
  // A failure here means the frame could not be run at all; code that runs but misbehaves still
  // gives success, with its faults in check.problems.
  if (Result<void> ran = run_frame_code(frame, check.layout, vram, target, check.run); !ran.ok()) return ran;
  check.blank = target.plays_blank(check.layout.header_cycles);
  count_writes(check, target);
  find_problems(check, target);
  return {};
}

// fit changes only the late figure and the flag drawn from it.
std::string check_summary(const FrameCheck& c, bool fit) {
  const auto n = [](long v) { return std::to_string(v); };
  return "length=" + n(c.layout.code_length) + " data=" + n(c.layout.data_length) +
         " header_cycles=" + n(c.layout.header_cycles) + " cycles=" + n(c.run.cycles) + " writes(names=" +
         n(c.name_writes) + ",generator=" + n(c.generator_writes) + ",colours=" + n(c.colour_writes) +
         ",other=" + n(c.other_writes) + ") min_gap=" + (c.timing.min_gap ? n(*c.timing.min_gap) : std::string("none")) +
         " crowded=" + n(c.timing.crowded_writes) + " late=" + n(c.timing.late_shown(fit)) +
         frame_timing_flags(c.blank, c.timing.risky_colour_writes > 0, c.timing.late_shown(fit) > 0);
}
