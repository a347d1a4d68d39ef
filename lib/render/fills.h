#pragma once
#include <cstddef>
#include <span>
#include <vector>

class Bitmap;

// The polygons a render filled, in order: picture, colour and pixel corners.
class Fills {
 public:
  void clear() {
    fills_.clear();
    corners_.clear();
  }
  void add(std::size_t picture, const int* xs, const int* ys, std::size_t n, int col) {
    fills_.push_back({picture, n, col});
    corners_.insert(corners_.end(), xs, xs + n);
    corners_.insert(corners_.end(), ys, ys + n);
  }
  // Fills the same pixels again: of every picture, or of one into b.
  void redo(std::span<Bitmap* const> bitmaps) const;
  void redo_into(std::size_t picture, Bitmap& b) const;

 private:
  struct Fill {
    std::size_t picture, n;
    int col;
  };
  template <typename Visit>
  void each(Visit visit) const {
    const int* at = corners_.data();
    for (const Fill& f : fills_) {
      visit(f, at);
      at += 2 * f.n;
    }
  }

  std::vector<Fill> fills_;
  std::vector<int> corners_;  // each fill's xs, then its ys
};
