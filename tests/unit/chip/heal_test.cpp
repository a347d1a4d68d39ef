#include "chip/heal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "render/bitmap.h"

namespace {
std::vector<Byte> heal_row(const std::vector<Byte>& pixels) {
  const int w = static_cast<int>(pixels.size());
  Bitmap picture(w, 1, 8);
  for (int x = 0; x < w; ++x) picture.plot(x, 0, pixels[x]);
  vdp_heal(picture.row(0), w, 1);
  return {picture.row(0), picture.row(0) + w};
}

struct RowCase {
  const char* name;
  std::vector<Byte> before;
  std::vector<Byte> after;
};

TEST(VdpHeal, RepaintsOneRowRuns) {
  const RowCase cases[] = {
      {"two colours are kept", {3, 9, 9, 3, 3, 9, 3, 3}, {3, 9, 9, 3, 3, 9, 3, 3}},
      {"one colour is kept", {4, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4}},
      // 3 and 5 tie; the lower goes first. The 7s follow their left neighbour 3.
      {"three colours keep the two most frequent", {5, 5, 5, 3, 3, 3, 7, 7}, {5, 5, 5, 3, 3, 3, 3, 3}},
      // Favourites 4 and 6. Pixel 0 sees only the edge (0) and a pending pixel, so it waits for a second pass.
      {"four pairs keep the two lowest", {9, 9, 4, 4, 12, 12, 6, 6}, {4, 4, 4, 4, 4, 4, 6, 6}},
      // Favourites 3 and 0: the edges count as colour 0, so the outer pixels become 0 rather than 3.
      {"outside neighbours count as colour 0", {7, 3, 3, 3, 0, 0, 5, 5}, {0, 3, 3, 3, 0, 0, 0, 0}},
      // Favourites 0 and 2: the pending value 0 * 16 + 2 is the colour 2 itself.
      {"colour 0 first favourite paints the second", {0, 0, 0, 5, 5, 9, 2, 2}, {0, 0, 0, 2, 2, 2, 2, 2}},
      {"each run is healed on its own",
       {1, 1, 2, 2, 3, 1, 1, 1, 6, 6, 6, 6, 6, 6, 6, 6},
       {1, 1, 2, 2, 1, 1, 1, 1, 6, 6, 6, 6, 6, 6, 6, 6}},
  };
  for (const RowCase& c : cases) EXPECT_EQ(heal_row(c.before), c.after) << c.name;
}

TEST(VdpHeal, StrayValuesAboveFifteenKeepTheirColourBits) {
  EXPECT_EQ(heal_row({0x23, 0x23, 0x23, 3, 3, 3, 3, 3}), (std::vector<Byte>{3, 3, 3, 3, 3, 3, 3, 3}));
}

std::uint64_t run_of(const std::array<Byte, 8>& pixels) {
  std::uint64_t run;
  std::memcpy(&run, pixels.data(), sizeof run);
  return run;
}

TEST(Favorite, MostFrequentThenLowestColour) {
  const struct {
    std::array<Byte, 8> run;
    int except;
    int expected;
  } cases[] = {
      {{9, 9, 4, 4, 12, 6, 6, 6}, no_colour, 6},
      {{9, 9, 4, 4, 12, 6, 6, 6}, 6, 4},  // 9 and 4 tie: the lower colour
      {{15, 0, 15, 0, 15, 3, 3, 3}, no_colour, 3},
      {{15, 0, 15, 0, 15, 3, 3, 3}, 3, 15},
      {{15, 0, 15, 0, 15, 3, 3, 3}, 15, 3},
      {{5, 5, 5, 5, 5, 5, 5, 5}, 5, no_colour},
  };
  for (const auto& c : cases) EXPECT_EQ(favorite(run_of(c.run), c.except), c.expected);
}

// Healing as plainly as it can be said: count each run's colours, mark, then pass over every pixel until none is
// pending. The fast paths must give the same picture.
void heal_plainly(Byte* data8, int w, int h) {
  const int stride8 = bitmap_stride(w, 8);
  for (int y = 0; y < h; ++y) {
    for (int x0 = 0; x0 + 8 <= w; x0 += 8) {
      Byte* run = data8 + static_cast<long>(y) * stride8 + x0;
      std::array<int, 16> counts{};
      for (int i = 0; i < 8; ++i) ++counts[run[i] & 15];
      if (std::count_if(counts.begin(), counts.end(), [](int n) { return n > 0; }) <= 2) continue;
      const int fav1 = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
      counts[fav1] = 0;
      const int fav2 = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
      for (int i = 0; i < 8; ++i)
        if (run[i] != fav1 && run[i] != fav2) run[i] = static_cast<Byte>(fav1 * 16 + fav2);
    }
  }
  for (bool pending = true; pending;) {
    pending = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        Byte& p = data8[static_cast<long>(y) * stride8 + x];
        if (p < 16) continue;
        const int colour = try_to_heal(data8, stride8, x, y, w, h, p >> 4, p & 15);
        if (colour == heal_undecided)
          pending = true;
        else
          p = static_cast<Byte>(colour);
      }
    }
  }
}

TEST(VdpHeal, MatchesThePlainRuleOnRandomPictures) {
  std::mt19937 random(5);
  for (int picture = 0; picture < 40; ++picture) {
    const int w = 8 * (1 + picture % 5), h = 1 + picture % 7;
    // Few colours make long runs and ties; many make clashes everywhere.
    std::uniform_int_distribution<int> colour(0, picture % 2 ? 15 : 3);
    Bitmap fast(w, h, 8), plain(w, h, 8);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Byte c = static_cast<Byte>(colour(random));
        fast.plot(x, y, c);
        plain.plot(x, y, c);
      }
    }
    vdp_heal(fast.row(0), w, h);
    heal_plainly(plain.row(0), w, h);
    for (int y = 0; y < h; ++y) {
      ASSERT_TRUE(std::equal(fast.row(y), fast.row(y) + w, plain.row(y))) << "picture " << picture << " row " << y;
    }
  }
}

// A 3 x 3 picture: the centre pixel is pending between fav1 = 6 and fav2 = 2.
struct Neighbours {
  const char* name;
  Byte l, r, d, u;
  int expected;
};

TEST(TryToHeal, CountsNeighboursInPriorityOrder) {
  constexpr Byte pending = 6 * 16 + 2;
  const Neighbours cases[] = {
      {"three fav1 beat one fav2", 2, 6, 6, 6, 6},
      {"three fav2 beat one fav1", 6, 2, 2, 2, 2},
      {"two and two go to fav1", 2, 2, 6, 6, 6},
      {"one and one go to fav1", 9, 2, 6, 9, 6},
      {"fav2 alone", 9, 9, 2, 9, 2},
      {"pending neighbours match neither", pending, pending, 9, 2, 2},
      {"nothing matches", pending, 9, 0, 15, heal_undecided},
  };
  for (const Neighbours& c : cases) {
    Bitmap picture(3, 3, 8);
    picture.clear(9);
    picture.plot(1, 1, pending);
    picture.plot(0, 1, c.l);
    picture.plot(2, 1, c.r);
    picture.plot(1, 0, c.d);
    picture.plot(1, 2, c.u);
    EXPECT_EQ(try_to_heal(picture.row(0), picture.stride(), 1, 1, 3, 3, 6, 2), c.expected) << c.name;
  }
}

TEST(TryToHeal, OutsideNeighboursCountAsZero) {
  Bitmap picture(3, 1, 8);
  picture.clear(5);
  // At the end of a one-row picture three neighbours are outside: 0 outvotes the favourite 5.
  EXPECT_EQ(try_to_heal(picture.row(0), picture.stride(), 0, 0, 3, 1, 5, 0), 0);
  // In the middle it is two against two, which goes to fav1.
  EXPECT_EQ(try_to_heal(picture.row(0), picture.stride(), 1, 0, 3, 1, 5, 0), 5);
}
}  // namespace
