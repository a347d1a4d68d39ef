#pragma once
// The binary space partition of one polygon render, drawn back to front.
#include <cstddef>
#include <span>
#include <vector>

#include "render/matrix.h"
#include "render/simd_kernels.h"
#include "render/xyz.h"

class Bitmap;
class Fills;

// A polygon, or a piece of one, in view-volume space: n vertices from `first` in the vertex pool, and
// its plane nx x + ny y + nz z + d = 0 with the camera on the positive side. Its vertices are a cycle: which
// one comes first changes neither its pieces (up to the same turn) nor its pixels. Clean once dropping
// duplicates has kept every vertex: while the cycle stays as it is, doing so again keeps them all.
struct Poly {
  std::size_t first;
  std::size_t n;
  double nx, ny, nz, d;
  int col;
  bool clean;
};

// Lists of records are kept on one stack of indices (each list stored last record first, so a list's front is its
// back), and the work on an explicit stack, so a deep partition needs no call-stack depth. A list's pieces behind
// its splitter are written straight above it; its pieces in front and its chain then take its own place.
class Partition {
 public:
  explicit Partition(std::span<Bitmap* const> bitmaps);

  bool is_empty() const { return lists_.empty(); }

  // Whether the records added so far are these, bit for bit: then so is all that draw() does.
  bool same_records(const std::vector<Poly>& polys, const std::vector<Xyz>& pool) const;
  void records_into(std::vector<Poly>& polys, std::vector<Xyz>& pool) const {
    polys = polys_;
    pool = pool_;
  }
  // Into an empty partition: records given by records_into(), as their add() calls put them.
  void start_from(const std::vector<Poly>& polys, const std::vector<Xyz>& pool);

  // Has draw() also note each fill in fills, to be done again without the partition.
  void note_fills(Fills& fills);

  // Puts a record at the front of the working list.
  void add(const std::vector<Xyz>& vertices, const Xyz& normal, double d, int col) {
    polys_.push_back({pool_.size(), vertices.size(), normal.x, normal.y, normal.z, d, col, false});
    pool_.insert(pool_.end(), vertices.begin(), vertices.end());
    lists_.push_back(static_cast<int>(polys_.size() - 1));
  }

  // Draws the working list: behind the splitter, the splitter's plane, then in front, at every level.
  void draw();

 private:
  struct Task {
    bool draw;  // draw the chain of one plane; otherwise partition the list
    std::size_t begin, end;
  };

  // Where sorting puts the records of one side: n of them from at.
  struct Side {
    int* at;
    std::size_t n;
    void add(int record) { at[n++] = record; }
  };

  struct Target {
    Bitmap* bitmap;
    int w, h;
    Matrix4 viewport;
  };

  // Inlined into draw(), its one caller: a call per list shows in the instruction counts.
  [[gnu::always_inline]] inline void split_list(std::size_t begin, std::size_t end);
  void split(const simd_kernels::FrontCounter& facing, const simd_kernels::Plane& plane, int q_index);
  [[gnu::noinline]] void cut_in_two(const simd_kernels::Plane& plane, int q_index);
  void fill(const Poly& p);

  std::vector<Target> targets_;
  std::vector<Xyz> pool_;  // vertices of every record
  std::vector<Poly> polys_;
  std::vector<int> lists_;  // the lists still to draw, innermost on top
  std::vector<Task> tasks_;
  std::vector<int> chain_, in_front_scratch_;
  Side behind_{}, in_front_{};
  std::vector<double> sides_;
  std::vector<Xyz> piece_behind_, piece_front_;
  std::vector<int> xs_, ys_;
  Fills* fills_ = nullptr;
};
