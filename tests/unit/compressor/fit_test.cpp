// The --fit mode on the emulator: every frame, whatever it is asked to write, keeps its budget and leaves no row
// torn, counted from the frame interrupt at the moments of the port writes; what it leaves out stays different in
// the copies, whole rows at a time, and the picture arrives once the changes stop; a frame whose changes fit is
// the default mode's frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>

#include "compressor/compress_fit.h"
#include "emulator/fit_check.h"
#include "emulator/frame_check.h"
#include "support/proof_pictures.h"
#include "support/z80_vram.h"
#include "support/why.h"

namespace {
using namespace proof;

constexpr int rows = 16;

// Whether character row r of a and b hold the same names, patterns and colours.
bool same_row(const VdpTableSet& a, const VdpTableSet& b, int r) {
  return std::memcmp(&a.patnam[r * 24], &b.patnam[r * 24], 24) == 0 &&
         std::memcmp(&a.patgen[r * 192], &b.patgen[r * 192], 192) == 0 &&
         std::memcmp(&a.patcol[r * 192], &b.patcol[r * 192], 192) == 0;
}

// Compiles the frame with --fit from copies (which stand for vram), runs it on vram and checks the rules. Returns
// how many rows it brought to the tables.
int fit_and_prove(const VdpTableSet& tables, VdpTableSet& copies, Vram& vram, const Machine& target) {
  SCOPED_TRACE("clock " + std::to_string(target.cpu_hz) + ", rate " + std::to_string(target.refresh_hz) +
               ", lines " + std::to_string(target.total_lines) + ", entered " +
               std::to_string(target.entry_latency) + ", waits " + std::to_string(target.m1_wait));
  const VdpTableSet before = copies;
  std::optional<VdpCompressor> vc;
  compress_frame_fit(vc, target, tables.tables(), copies.copies(), nullptr);
  EXPECT_TRUE(fits(*vc));

  FrameCheck c;
  EXPECT_EQ(why(check_frame(vc->compressed_frame(), vram, target, c)), "");
  EXPECT_TRUE(c.clean()) << c.problems.front();
  EXPECT_EQ(c.run.cycles, vc->n_cycles());
  EXPECT_LE(c.run.cycles, target.fit_cycles());
  EXPECT_FALSE(c.blank);
  EXPECT_EQ(c.timing.crowded_writes, 0);
  EXPECT_EQ(c.timing.late_shown(true), 0);
  EXPECT_EQ(c.timing.torn_rows, 0);
  const std::vector<std::string> problems = fit_problems(c.layout.header_cycles, c.timing, target);
  EXPECT_TRUE(problems.empty()) << problems.front();

  // VRAM holds what the copies say, and every row is the new one or the old one, whole.
  EXPECT_EQ(tables_in(vram), copies);
  int written = 0;
  for (int r = 0; r < rows; ++r) {
    const bool now = same_row(copies, tables, r);
    EXPECT_TRUE(now || same_row(copies, before, r)) << "row " << r << " is half written";
    written += now && !same_row(before, tables, r);
  }
  return written;
}

// Repeats the picture until the frames have written all of it; each frame writes at least one row.
int frames_to_converge(const VdpTableSet& tables, VdpTableSet& copies, Vram& vram, const Machine& target) {
  int frames = 0;
  while (copies != tables && frames < rows) {
    ++frames;
    EXPECT_GE(fit_and_prove(tables, copies, vram, target), 1) << "frame " << frames;
  }
  EXPECT_EQ(copies, tables);
  EXPECT_EQ(tables_in(vram), tables);
  return frames;
}

TEST(Fit, RandomPicturesOverRandomVramOnEveryMachine) {
  std::mt19937 rng(20261228);
  for (const Machine& machine : machines()) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(round);
      Vram vram = random_vram(rng);
      VdpTableSet copies = tables_in(vram);
      const VdpTableSet tables = round == 5 ? random_tables(rng)
                                 : round % 2 ? healed_tables(noise_picture(rng))
                                             : healed_tables(scene_picture(rng));
      const Machine target = with_latency(machine, machine.player_soonest_entry() + static_cast<int>(rng() % 400));
      frames_to_converge(tables, copies, vram, target);
    }
  }
}

// A cut from cleared VRAM to noise, the most a picture can change, arrives as a wipe: each frame writes the rows
// below the last one's, and within 5 display frames on every machine.
TEST(Fit, ACutArrivesFromTheTopDown) {
  std::mt19937 rng(3);
  for (const Machine& machine : machines()) {
    Vram vram = cleared_vram();
    VdpTableSet copies;
    const VdpTableSet tables = healed_tables(noise_picture(rng));
    int frames = 0;
    for (int done = 0; done < rows && frames < rows; ++frames) {
      fit_and_prove(tables, copies, vram, machine);
      int now = 0;
      while (now < rows && same_row(copies, tables, now)) ++now;
      EXPECT_GT(now, done);
      for (int r = now; r < rows; ++r) EXPECT_FALSE(same_row(copies, tables, r)) << "row " << r << " came early";
      done = now;
    }
    EXPECT_LE(frames, 5);
  }
}

// The rows of a cut that cannot beat the beam go out after it, whole: on a 60 Hz machine, whose picture is drawn
// long before the frame ends, the first frame of a cut writes rows both ways, and the rows written after the VDP
// drew them show nothing late.
TEST(Fit, RowsThatMissTheBeamGoOutWholeAfterIt) {
  std::mt19937 rng(7);
  for (const Machine& machine : {machine_presets[1].machine, machine_presets[3].machine}) {
    SCOPED_TRACE(machine.refresh_hz);
    Vram vram = cleared_vram();
    VdpTableSet copies;
    const VdpTableSet tables = healed_tables(noise_picture(rng));
    std::optional<VdpCompressor> vc;
    compress_frame_fit(vc, machine, tables.tables(), copies.copies(), nullptr);
    FrameCheck c;
    ASSERT_EQ(why(check_frame(vc->compressed_frame(), vram, machine, c)), "");
    EXPECT_GT(c.timing.late_after_drawn, 0);
    EXPECT_EQ(c.timing.late_shown(true), 0);
    EXPECT_EQ(c.timing.torn_rows, 0);
    EXPECT_TRUE(same_row(copies, tables, 0)) << "the top row beats the beam";
  }
}

// Small changes fit: --fit gives the default mode's frame, byte for byte, and the same copies.
TEST(Fit, FramesThatFitAreTheDefaultModesFrames) {
  std::mt19937 rng(31337);
  for (const Machine& machine : machines()) {
    Vram vram = cleared_vram();
    VdpTableSet copies;
    Picture picture = scene_picture(rng);
    frames_to_converge(healed_tables(picture), copies, vram, machine);
    int same = 0;
    for (int frame = 0; frame < 12; ++frame) {
      SCOPED_TRACE(frame);
      const int x0 = static_cast<int>(rng() % (192 - 24)), y0 = static_cast<int>(rng() % (128 - 24));
      const Byte col = static_cast<Byte>(rng() % 16);
      for (int y = y0; y < y0 + 24; ++y)
        for (int x = x0; x < x0 + 24; ++x) picture[y * 192 + x] = col;
      const VdpTableSet tables = healed_tables(picture);
      VdpTableSet default_copies = copies;
      auto plain = std::make_unique<VdpCompressor>();
      plain->set_machine(machine);
      compress_frame(*plain, tables.tables(), default_copies.copies(), nullptr);
      ASSERT_TRUE(fits(*plain));
      std::optional<VdpCompressor> vc;
      compress_frame_fit(vc, machine, tables.tables(), copies.copies(), nullptr);
      EXPECT_TRUE(std::ranges::equal(vc->compressed_frame(), plain->compressed_frame()));
      EXPECT_EQ(copies, default_copies);
      same += copies == tables;
    }
    EXPECT_EQ(same, 12);
  }
}
}  // namespace
