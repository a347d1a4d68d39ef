/*
 * Replays the recorded polygons in the order they were added, so that later ones again cover
 * earlier ones where they overlap.
 */
#include "render/fills.h"

#include "render/bitmap.h"

void Fills::redo(std::span<Bitmap* const> bitmaps) const {
  each([&](const Fill& f, const int* xs) { bitmaps[f.picture]->polygon(xs, xs + f.n, static_cast<int>(f.n), f.col); });
}

void Fills::redo_into(std::size_t picture, Bitmap& b) const {
  each([&](const Fill& f, const int* xs) {
    if (f.picture == picture) b.polygon(xs, xs + f.n, static_cast<int>(f.n), f.col);
  });
}
