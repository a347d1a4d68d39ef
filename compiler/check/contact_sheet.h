#pragma once
#include <span>
#include <vector>

#include "render/bitmap.h"

// Screens of a ride side by side, rows of four, each enlarged by scale with its display frame number below it,
// in the VDP's palette on a grey ground, so that one picture shows a ride at a glance.
class ContactSheet {
 public:
  static constexpr int columns = 4;

  explicit ContactSheet(int scale) : scale_(scale) {}

  // screen: 256 x 192 colour numbers, top line first.
  void add(std::span<const Byte> screen, long frame);
  Bitmap bitmap() const;

 private:
  struct Tile {
    long frame;
    std::vector<Byte> screen;
  };
  int scale_;
  std::vector<Tile> tiles_;
};
