#pragma once
// What a polygon render keeps for the next one of the same list: its records, its fills, the pictures they
// draw, and a walk (kept_walk.h).
#include <array>
#include <span>
#include <vector>

#include "render/bitmap.h"
#include "render/fills.h"
#include "render/kept_walk.h"
#include "render/matrix.h"
#include "render/oplist.h"
#include "render/partition.h"
#include "render/xyz.h"

// The records are all that the partition draws from, with the pictures' sizes: the same records give the same
// fills. The view only tells when they are worth keeping, as a camera that moves changes them every frame; and
// the fills are kept from a render whose records were the last one's, so that a third alike does them again
// without transforms of its own to the pixels, or a partition. When the fills cover every pixel (the same fills
// over pictures of all 0 and of all 255 agree), what the pictures held before never shows: the pictures they give
// are kept and copied.
struct KeptFills {
  // What a render draws from: its list, camera, light and pictures' sizes.
  struct Input {
    std::span<const Op> ops;
    std::span<const int> refs;
    const Matrix4& v;
    const Xyz& eye;
    const Xyz& light;
    double shades;
  };

  // Draws again without any work of its own when the input is, byte for byte, that of the render whose fills
  // are kept: then so are the records.
  bool redraw(const Input& in, std::span<Bitmap* const> bitmaps);
  // Draws the partition, or what it would draw from what is kept, and keeps what the next render may use.
  void draw(Partition& partition, const Input& in, std::span<Bitmap* const> bitmaps);

  KeptWalk walk;

 private:
  void redo(std::span<Bitmap* const> bitmaps);
  bool same_sizes(std::span<Bitmap* const> bitmaps) const;
  // Whether the fills cover every pixel; if so, keeps the pictures they draw.
  bool covers(std::span<Bitmap* const> bitmaps);

  Matrix4 view;
  std::vector<std::array<int, 2>> sizes;
  bool has_view = false, has_records = false, has_fills = false, has_input = false, cover_tried = false,
       has_pictures = false;
  std::vector<Op> ops;  // the input of the render whose fills are kept
  std::vector<int> refs;
  Xyz eye, light;
  double shades = 0;
  std::vector<Poly> polys;
  std::vector<Xyz> pool;
  Fills fills;
  std::vector<Bitmap> pictures;
};
