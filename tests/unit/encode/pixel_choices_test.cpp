#include "encode/pixel_choices.h"

#include <gtest/gtest.h>

#include <set>

#include "encode/ciede2000.h"
#include "unit/encode/pictures.h"

namespace {
std::set<Byte> allowed(const Rgb8& c) {
  std::set<Byte> colours;
  const unsigned mask = pixel_choices(c.r, c.g, c.b).allowed;
  for (int k = 0; k < 16; ++k)
    if (mask >> k & 1) colours.insert(static_cast<Byte>(k));
  return colours;
}

// A grey allows the neutral colours alone; a coloured source the colours of about its hue and the neutrals, never
// its complement, so that no mix of complementary colours can stand for it.
TEST(PixelChoices, AllowTheNeutralsAndTheColoursOfTheSourcesHue) {
  struct Case {
    const char* name;
    Rgb8 source;
    std::set<Byte> must, must_not;
  };
  const Case cases[] = {
      {"a mid grey", {128, 128, 128}, {black, grey, white}, {dark_red, cyan, dark_blue, magenta, medium_green}},
      {"a warm grey in shade", {113, 112, 108}, {black, grey, white}, {dark_red, medium_red, light_red}},
      {"a red", {200, 60, 40}, {medium_red, black, grey, white}, {cyan, dark_blue, light_blue, light_green}},
      {"a sky blue", {90, 120, 230}, {dark_blue, light_blue, black, grey, white}, {dark_red, medium_red, light_green}},
  };
  for (const Case& c : cases) {
    const std::set<Byte> shown = allowed(c.source);
    for (const Byte colour : c.must) EXPECT_TRUE(shown.contains(colour)) << c.name << " refuses " << int(colour);
    for (const Byte colour : c.must_not) EXPECT_FALSE(shown.contains(colour)) << c.name << " allows " << int(colour);
  }
}

// Every chip colour as a source is nearest itself and allowed, its CIEDE2000 to the others as exact as the
// table's cells allow: the table is looked up by the right colour.
TEST(PixelChoices, ChipColoursAreNearestThemselves) {
  const auto& lab = chip_colours().lab;
  for (int c = first_chip_colour; c < 16; ++c) {
    const Rgb8 source = chip_rgb(c);
    const PixelChoices& p = pixel_choices(source.r, source.g, source.b);
    EXPECT_TRUE(p.allowed >> c & 1) << "colour " << c;
    EXPECT_LT(p.difference[c], 3.0f) << "colour " << c;
    for (int other = first_chip_colour; other < 16; ++other) {
      if (lab[other] == lab[c]) continue;
      EXPECT_LT(p.difference[c], p.difference[other]) << "colour " << c << " against " << other;
      EXPECT_NEAR(p.difference[other], ciede2000(lab[c], lab[other]), 3.0) << "colour " << c << " against " << other;
    }
  }
}
}  // namespace
