/*
 * Checks the conversion of pictures in VDP colours to name, pattern and colour tables, first on
 * small hand-made cases, then on random pictures. In the random test vdp_heal first brings each
 * run of eight pixels down to two colours, vdp_make_vram encodes the halves, and decoding the
 * tables must give back the healed picture. The order matters, since a pattern byte and a colour
 * byte can hold only two colours. Bitmap rows are stored from the bottom up, so the last row is
 * the top of the picture.
 */
#include "chip/vram.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "chip/heal.h"
#include "chip/vdp_chip.h"
#include "emulator/player_screen.h"
#include "emulator/vdp_ports.h"
#include "render/bitmap.h"
#include "support/vdp_decode.h"

namespace {
constexpr int w = picture_width, h = half_height;

struct HalfTables {
  std::array<Byte, half_names> patnam{};
  std::array<Byte, half_pattern_bytes> patgen{};
  std::array<Byte, half_pattern_bytes> patcol{};
};

HalfTables make_half(const Bitmap& half) {
  HalfTables t;
  vdp_make_vram(half.row(0), w, h, t.patnam.data(), t.patgen.data(), t.patcol.data());
  return t;
}

TEST(VdpMakeVram, SolidHalfUsesTheFixedPatterns) {
  Bitmap half(w, h, 8);
  half.clear(7);
  const HalfTables t = make_half(half);
  // A character of one colour gets name 240 plus the colour, here 240 + 7; its own pattern is
  // filled all the same.
  for (Byte name : t.patnam) EXPECT_EQ(name, 247);
  for (Byte gen : t.patgen) EXPECT_EQ(gen, 0xFF);
  for (Byte col : t.patcol) EXPECT_EQ(col, 0x77);
}

TEST(VdpMakeVram, SolidColourZeroIsPattern240) {
  // The bitmap isn't cleared here, so the test counts on new pixels being 0.
  Bitmap half(w, h, 8);
  const HalfTables t = make_half(half);
  EXPECT_EQ(t.patnam[0], 240);
  EXPECT_EQ(t.patcol[0], 0x00);
}

struct RowCase {
  std::array<Byte, 8> pixels;
  Byte gen, col;
};

TEST(VdpMakeVram, EncodesRowsWithTheLeftmostPixelInFront) {
  // The first pixel's colour is the foreground, bit 1 and the high nibble. In 3 3 5 5 3 3 3 5 the
  // bits are 11001110, 0xCE, and the colours 0x35.
  const RowCase cases[] = {
      {{3, 3, 5, 5, 3, 3, 3, 5}, 0xCE, 0x35},
      {{5, 3, 3, 3, 3, 3, 3, 3}, 0x80, 0x53},
      {{9, 9, 9, 9, 9, 9, 9, 0}, 0xFE, 0x90},
      {{0, 9, 0, 9, 0, 9, 0, 9}, 0xAA, 0x09},
      {{12, 12, 12, 12, 12, 12, 12, 12}, 0xFF, 0xCC},
  };
  for (const RowCase& c : cases) {
    // One 8 x 8 character: the case is its top row (the last stored row), the rest colour 1.
    Bitmap cell(8, 8, 8);
    cell.clear(1);
    for (int j = 0; j < 8; ++j) cell.plot(j, 7, c.pixels[j]);
    Byte name = 0;
    std::array<Byte, 8> gen{}, col{};
    vdp_make_vram(cell.row(0), 8, 8, &name, gen.data(), col.data());
    EXPECT_EQ(gen[0], c.gen) << int(c.pixels[0]) << "," << int(c.pixels[1]);
    EXPECT_EQ(col[0], c.col) << int(c.pixels[0]) << "," << int(c.pixels[1]);
    EXPECT_EQ(gen[1], 0xFF);
    EXPECT_EQ(col[1], 0x11);
  }
}

TEST(VdpMakeVram, CharactersCountFromTheTopLeft) {
  Bitmap half(w, h, 8);
  half.clear(4);
  half.plot(8 * 3 + 7, h - 1, 9);  // top row of the picture: character 3
  half.plot(w - 1, 0, 9);          // bottom-right pixel: the last character
  const HalfTables t = make_half(half);
  for (int cn = 0; cn < 192; ++cn) {
    // A character with more than one colour keeps its own number as name; the others are solid 4,
    // so 240 + 4.
    const int expected = cn == 3 || cn == 191 ? cn : 244;
    EXPECT_EQ(t.patnam[cn], expected) << cn;
  }
  EXPECT_EQ(t.patgen[3 * 8], 0xFE);
  EXPECT_EQ(t.patcol[3 * 8], 0x49);
  // The lowest line of character 191: seven pixels of 4 and a 9 give 0xFE and 0x49.
  EXPECT_EQ(t.patgen[191 * 8 + 7], 0xFE);
  EXPECT_EQ(t.patcol[191 * 8 + 7], 0x49);
  EXPECT_EQ(solid_square(half.row(0), 3, 0, h, half.stride()), 255);
  EXPECT_EQ(solid_square(half.row(0), 4, 0, h, half.stride()), 4);
}

// A picture of random faces and noise in VDP colours, so that runs clash in many different ways.
Bitmap random_picture(std::mt19937& rng) {
  Bitmap picture(w, 2 * h, 8);
  std::uniform_int_distribution<int> colour(0, 15), coord(0, w - 1), size(1, 40), kind(0, 3);
  picture.clear(colour(rng));
  const int n_faces = kind(rng) * 8;
  for (int i = 0; i < n_faces; ++i) {
    const int x0 = coord(rng), y0 = coord(rng) % (2 * h);
    picture.rect_clipped(x0, y0, x0 + size(rng), y0 + size(rng), colour(rng));
  }
  const int n_noise = kind(rng) * kind(rng) * 300;
  for (int i = 0; i < n_noise; ++i) picture.plot(coord(rng), coord(rng) % (2 * h), colour(rng));
  return picture;
}

TEST(VdpConversionProperty, HealedPicturesDecodeBackExactly) {
  std::mt19937 rng(20261215);
  for (int round = 0; round < 300; ++round) {
    Bitmap picture = random_picture(rng);
    vdp_heal(picture.row(0), w, 2 * h);

    for (int y = 0; y < 2 * h; ++y)
      for (int x0 = 0; x0 < w; x0 += 8) {
        std::array<bool, 256> seen{};
        int n_colours = 0;
        for (int x = x0; x < x0 + 8; ++x) {
          const Byte v = picture.row(y)[x];
          ASSERT_LE(v, 15) << "round " << round;
          // Counts a colour only when it is first met in the run.
          n_colours += !seen[v];
          seen[v] = true;
        }
        ASSERT_LE(n_colours, 2) << "round " << round << " row " << y << " run " << x0;
      }

    std::array<Byte, picture_names> patnam{};
    std::array<Byte, picture_pattern_bytes> patgen{}, patcol{};
    // The upper half starts at stored row h and comes first; the lower half follows its 192 names
    // and 192 * 8 = 1536 pattern bytes.
    vdp_make_vram(picture.row(h), w, h, patnam.data(), patgen.data(), patcol.data());
    vdp_make_vram(picture.row(0), w, h, patnam.data() + 192, patgen.data() + 1536, patcol.data() + 1536);
    const std::vector<Byte> shown = vdp_decode::decode_tables(patnam, patgen, patcol);
    ASSERT_EQ(vdp_decode::first_difference(shown, vdp_decode::picture_rows(picture.row(0), w, 2 * h), w), "")
        << "round " << round;

    // The same tables placed by hand where the player keeps them in VRAM show the same picture.
    Vram vram{};
    // Names from 240 on point past the 1536 bytes copied for a half (240 * 8 = 1920), so the solid
    // patterns must be put in separately.
    fill_solid_patterns(vram);
    for (int yc = 0; yc < 8; ++yc)
      for (int xc = 0; xc < 24; ++xc) {
        // The screen has 32 names to a line and the picture 24, from column 4; the lower half
        // begins 8 * 32 = 256 names on.
        vram[0x1904 + 32 * yc + xc] = patnam[yc * 24 + xc];
        vram[0x1A04 + 32 * yc + xc] = patnam[192 + yc * 24 + xc];
      }
    std::copy(patgen.begin(), patgen.begin() + 1536, vram.begin() + 0x0800);
    std::copy(patgen.begin() + 1536, patgen.end(), vram.begin() + 0x1000);
    std::copy(patcol.begin(), patcol.begin() + 1536, vram.begin() + 0x2800);
    std::copy(patcol.begin() + 1536, patcol.end(), vram.begin() + 0x3000);
    ASSERT_EQ(vdp_decode::first_difference(picture_in_vram(vram), shown, w), "") << "round " << round;
  }
}
}  // namespace
