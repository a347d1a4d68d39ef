// The proof: compiled frames run on an emulated Z80 bring VRAM exactly to the new tables, in the cycles the
// header states, with writes spaced as the VDP needs once it draws, counted from the frame interrupt at the
// moments of the port writes, whenever after the interrupt the code is entered; and the compressor's own count
// of late colour writes is the checker's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "emulator/frame_check.h"
#include "support/proof_pictures.h"
#include "support/z80_vram.h"
#include "support/why.h"

namespace {
constexpr int w = 192;
constexpr int h = 128;
using namespace proof;

// Compiles the frame from copies (which stand for vram) for the target, with its marks in the picture marks (none
// when null), runs it there on vram, and checks everything the frame promises. Returns the frame's check for
// further looks.
FrameCheck compile_and_prove(const VdpTableSet& tables, VdpTableSet& copies, Vram& vram, const Machine& target,
                             Byte* marks = nullptr) {
  SCOPED_TRACE("clock " + std::to_string(target.cpu_hz) + ", rate " + std::to_string(target.refresh_hz) +
               ", ports " + std::to_string(target.data_port) + " and " + std::to_string(target.control_port) +
               ", entered " + std::to_string(target.entry_latency) + " cycles after the interrupt, waits " +
               std::to_string(target.m1_wait) + " a fetch");
  const Vram before = vram;
  const int changed = differing_bytes(tables, copies);
  auto vc = std::make_unique<VdpCompressor>();
  vc->set_machine(target);
  compress_frame(*vc, tables.tables(), copies.copies(), marks);
  EXPECT_EQ(copies, tables);

  FrameCheck c;
  EXPECT_EQ(why(check_frame(vc->compressed_frame(), vram, target, c)), "");
  EXPECT_TRUE(c.clean()) << c.problems.front();
  EXPECT_EQ(c.run.cycles, vc->n_cycles());
  if (c.run.cycles < 65536) {
    EXPECT_EQ(c.layout.header_cycles, c.run.cycles);
  }
  EXPECT_EQ(c.timing.crowded_writes, 0);
  EXPECT_GE(c.timing.min_gap.value_or(target.write_spacing()), target.write_spacing());
  EXPECT_EQ(c.timing.late_colour_writes, vc->n_late());
  EXPECT_EQ(c.timing.late_colour_writes > 0, vc->timing_error());
  EXPECT_EQ(c.timing.risky_colour_writes > 0, vc->timing_warning());
  EXPECT_EQ(static_cast<int>(c.run.writes.size()), changed);  // exactly the bytes that differ, once each

  Vram expected = before;
  put_tables(expected, tables);
  EXPECT_TRUE(vram == expected) << "VRAM differs from the new tables";
  EXPECT_EQ(tables_in(vram), tables);
  return c;
}

TEST(FrameProof, RandomPicturesOverRandomVram) {
  std::mt19937 rng(20261215);
  for (const Machine& machine : machines()) {
    for (int round = 0; round < 16; ++round) {
      SCOPED_TRACE(round);
      Vram vram = random_vram(rng);
      VdpTableSet copies = tables_in(vram);
      const VdpTableSet tables = healed_tables(round % 2 ? noise_picture(rng) : scene_picture(rng));
      compile_and_prove(tables, copies, vram, with_latency(machine, static_cast<int>(rng() % 501)));
    }
  }
}

TEST(FrameProof, FromZeroedVramAndBackToTheSame) {
  std::mt19937 rng(7);
  Vram vram = cleared_vram();
  VdpTableSet copies;
  const VdpTableSet tables = healed_tables(scene_picture(rng));
  compile_and_prove(tables, copies, vram, with_latency(default_machine, 0));
  const FrameCheck again = compile_and_prove(tables, copies, vram, with_latency(default_machine, 0));
  EXPECT_EQ(again.layout.code_length, 5);
  EXPECT_EQ(again.run.cycles, 10);
}

// Each colour byte written late marks the first two pixels of its run white, each written after the safe time but
// in time magenta, as the checker judges each write; nothing else is marked. Scenes' first frames have rows whose
// writes run past their deadlines, on some machines after the safe time first.
TEST(FrameProof, MarksAreTheCheckersLateAndRiskyColourWrites) {
  std::mt19937 rng(5);
  int late = 0, risky = 0;
  for (const Machine& machine : machines()) {
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(round);
      const Machine target = with_latency(machine, static_cast<int>(rng() % 501));
      Vram vram = cleared_vram();
      VdpTableSet copies;
      Picture marks(w * h, 0);
      const FrameCheck c = compile_and_prove(healed_tables(scene_picture(rng)), copies, vram, target, marks.data());
      Picture expected(w * h, 0);
      for (const DataWrite& write : c.run.writes) {
        const WriteTiming one = time_writes({&write, 1}, -target.entry_latency, target);
        if (one.late_colour_writes + one.risky_colour_writes == 0) continue;
        // Byte k of a pattern is its row k from the top; each half's rows are stored bottom row first, the top
        // half above the bottom one.
        const bool top = write.addr < bottom_half_vram.colours;
        const int i = write.addr - (top ? top_half_vram.colours : bottom_half_vram.colours);
        const int x = i % w / 8 * 8, y = half_height - 1 - i % w % 8 - 8 * (i / w) + (top ? half_height : 0);
        const Byte colour = one.late_colour_writes > 0 ? 15 : 13;
        expected[static_cast<std::size_t>(y * w + x)] = expected[static_cast<std::size_t>(y * w + x + 1)] = colour;
      }
      EXPECT_TRUE(marks == expected);
      late += c.timing.late_colour_writes;
      risky += c.timing.risky_colour_writes;
    }
  }
  EXPECT_GT(late, 0);
  EXPECT_GT(risky, 0);
}

TEST(FrameProof, TablesThatAreNoPictureAtAll) {
  // Every byte random: names 192 to 255 included, long and short runs by chance, 0xFF anywhere.
  std::mt19937 rng(99);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    Vram vram;
    for (Byte& b : vram) b = static_cast<Byte>(rng() % 3);
    VdpTableSet copies = tables_in(vram);
    VdpTableSet tables = random_tables(rng);
    if (round % 2) {
      // Long runs: halves of the tables equal to one value
      std::fill(tables.patgen.begin() + 100, tables.patgen.begin() + 1400, static_cast<Byte>(rng()));
      std::fill(tables.patcol.begin() + 2000, tables.patcol.end(), static_cast<Byte>(rng()));
    }
    compile_and_prove(tables, copies, vram, with_latency(machines()[round % 4], static_cast<int>(rng() % 501)));
  }
}

TEST(FrameProof, SequenceOfFramesCarriedFromOneToTheNext) {
  std::mt19937 rng(31337);
  Vram vram = cleared_vram();
  VdpTableSet copies;
  Picture picture = scene_picture(rng);
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    // Move a band of the picture sideways and repaint a box: most of the picture stays.
    const int y0 = static_cast<int>(rng() % h), y1 = std::min(h, y0 + 20);
    for (int y = y0; y < y1; ++y) {
      const auto row = picture.begin() + y * w;  // iterators: the last row's end is past the vector's last element
      std::rotate(row, row + 1 + rng() % 8, row + w);
    }
    const int x0 = static_cast<int>(rng() % (w - 16)), yb = static_cast<int>(rng() % (h - 16));
    const Byte col = static_cast<Byte>(rng() % 16);
    for (int y = yb; y < yb + 16; ++y)
      for (int x = x0; x < x0 + 16; ++x) picture[y * w + x] = col;
    if (frame == 25) {
      // "v": the player starts again from a cleared VRAM
      copies = VdpTableSet{};
      put_tables(vram, copies);
    }
    compile_and_prove(healed_tables(picture), copies, vram, default_machine);
  }
}

// Runs of equal bytes from cleared VRAM go out back to back up to t_fast: for one latency in any 11 the last fast
// OUT starts before t_fast and its byte goes out after it, and the next write must keep its distance.
TEST(FrameProof, FastWritesEndAtTFastWhateverTheLatency) {
  std::mt19937 rng(2026);
  const VdpTableSet tables = healed_tables(scene_picture(rng));
  for (const Machine& machine : machines()) {
    for (int latency = 0; latency < 48; latency += machine == default_machine ? 1 : 5) {
      Vram vram = cleared_vram();
      VdpTableSet copies;
      compile_and_prove(tables, copies, vram, with_latency(machine, latency));
    }
  }
}
}  // namespace
