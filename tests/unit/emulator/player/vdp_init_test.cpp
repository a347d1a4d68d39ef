#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "compressor/compress_fit.h"
#include "emulator/player_image.h"
#include "emulator/player_play.h"
#include "emulator/player_screen.h"
#include "recorder.h"

#include "support/why.h"

namespace {
// What vdp_init leaves, whatever VRAM held before: all zero but the solid patterns, the blank names of the
// picture's rows (the first of each half 0, as the compiler's copy says) and the end of the sprite list.
Vram expected_vram() {
  Vram vram{};
  fill_solid_patterns(vram);
  std::fill(vram.begin() + 0x1900, vram.begin() + 0x1B00, Byte{192});
  vram[0x1904] = vram[0x1A04] = 0;
  vram[0x1B00] = 0xD0;
  return vram;
}

std::string first_vram_difference(const Vram& a, const Vram& b) {
  const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin());
  if (at == a.end()) return "";
  const auto addr = at - a.begin();
  return "VRAM differs first at " + std::to_string(addr) + ": " + std::to_string(*at) + " instead of " +
         std::to_string(b[addr]);
}

class VdpInit : public testing::Test {
 protected:
  void SetUp() override {
    std::fill(machine->vram().begin(), machine->vram().end(), Byte{0x5A});
    ASSERT_EQ(why(start_program(*machine)), "");
  }
  std::unique_ptr<PlayerMachine> machine = std::make_unique<PlayerMachine>();
};

TEST_F(VdpInit, SetsTheBitmapModeWithTheTablesWhereTheFramesExpectThem) {
  const std::array<Byte, 8> expected{0x02, 0xE0, 0x06, 0xFF, 0x03, 0x36, 0x07, 0x01};
  EXPECT_EQ(machine->vdp().registers(), expected);
  EXPECT_TRUE(vdp_bitmap_mode(machine->vdp().registers()));
  // Sets up within the start of a program: about eight frames for clearing VRAM.
  EXPECT_LT(machine->cycles(), 10 * 80000);
}

TEST_F(VdpInit, ClearsVramAndFillsTheSolidPatterns) {
  EXPECT_EQ(first_vram_difference(machine->vram(), expected_vram()), "");
}

TEST_F(VdpInit, ShowsTheBackdropEverywhereAndSolidNamesInTheirColour) {
  std::vector<Byte> screen = vdp_screen(machine->vram(), machine->vdp().registers());
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](Byte c) { return c == 0; }))
      << "everything transparent over the black backdrop";

  // Names 240 + q in the top and the bottom half of the picture.
  Vram vram = machine->vram();
  for (int q = 0; q < 16; ++q) {
    vram[0x1904 + q] = static_cast<Byte>(240 + q);
    vram[0x1A04 + 32 * 7 + q] = static_cast<Byte>(240 + q);
  }
  screen = vdp_screen(vram, machine->vdp().registers());
  for (int q = 0; q < 16; ++q) {
    for (const int top : {64, 184}) {
      for (int y = top; y < top + 8; ++y) {
        for (int x = 32 + 8 * q; x < 40 + 8 * q; ++x) ASSERT_EQ(screen[y * 256 + x], q) << x << "," << y;
      }
    }
  }
}

// The first frame of a --fit ride writes the rows it has time for and leaves the rest to the next frames: on the
// screen after it those rows show the backdrop, not pattern 0, which the frame has written and which every name
// would show until its row is written.
TEST(FirstFitPicture, LeavesTheRowsTheFirstFrameDoesNotWriteBlack) {
  std::mt19937 random(3);
  const recorder::Picture picture = recorder::random_picture(random);
  const VdpTableSet tables = tables_of_picture(picture.data());
  VdpTableSet copies;
  std::optional<VdpCompressor> vc;
  compress_frame_fit(vc, default_machine, tables.tables(), copies.copies(), nullptr);
  const std::vector<Byte> stream = recorder::record(vc->compressed_frame(), vc->get_compressed_data_length());

  std::vector<Byte> shown;
  PlayerRun run;
  ASSERT_EQ(why(play_stream(stream, default_machine, host_for(default_machine, true), run,
                            [&](const PlayerMachine& m) {
                              shown = picture_area(vdp_screen_shown(m.vram(), m.vdp_registers()));
                            })),
            "");
  constexpr Byte backdrop = 1;
  int left = 0;
  for (int r = 0; r < 16; ++r) {
    const Byte* names = tables.patnam.data() + 24 * r;
    const bool written = std::equal(names, names + 24, copies.patnam.data() + 24 * r);
    left += !written;
    for (int y = 127 - 8 * r; y > 119 - 8 * r; --y) {
      for (int x = 0; x < 192; ++x) {
        const Byte colour = written ? picture[192 * y + x] : 0;
        const Byte want = colour == 0 ? backdrop : colour;  // colour 0 is transparent
        ASSERT_EQ(shown[192 * y + x], want) << "row " << r << (written ? ", written" : ", left for later");
      }
    }
  }
  EXPECT_GT(left, 0) << "the whole picture fits in one frame: nothing is left to show";
}

TEST(VdpScreen, ShowsOnlyTheBackdropWhileTheDisplayIsOff) {
  Vram vram{};
  fill_solid_patterns(vram);
  vram[0x1904] = 245;
  const std::array<Byte, 8> display_off{0x02, 0xA0, 0x06, 0xFF, 0x03, 0x36, 0x07, 0x04};
  const std::vector<Byte> screen = vdp_screen(vram, display_off);
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](Byte c) { return c == 4; }));
}
}  // namespace
