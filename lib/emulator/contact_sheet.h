#pragma once
#include <span>
#include <vector>

#include "render/bitmap.h"

// Screens of a ride side by side, rows of four, each enlarged by scale with its display frame number below it,
// in the VDP's palette on a grey ground, so that one picture shows a ride at a glance.
class ContactSheet {
 public:
  static constexpr int columns = 4;
  // 64 Mi pixels, one byte each: beyond that a sheet is too large to look at, and to hold with its screens.
  static constexpr long largest_pixels = long{1} << 26;

  // The most screens a sheet at scale holds.
  static long largest_screens(int scale);

  explicit ContactSheet(int scale) : scale_(scale) {}

  // screen: 256 x 192 colour numbers, top line first.
  // False, adding nothing, once it holds largest_screens.
  bool add(std::span<const Byte> screen, long frame);
  Bitmap bitmap() const;

 private:
  struct Tile {
    long frame;
    std::vector<Byte> screen;
  };
  int scale_;
  std::vector<Tile> tiles_;
};
