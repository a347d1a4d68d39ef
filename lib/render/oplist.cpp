/*
 * Builds display lists by appending to two arrays, the operations and the polygons' vertex
 * references, where a polygon holds its offset and count in the second. Joining lists copies both
 * arrays, moves the offsets, then records the joined part as a run if bound() can box it. A part
 * without a box stays in the list and merely has no run.
 */
#include "render/oplist.h"

#include <algorithm>
#include <cmath>

void OpList::append_col(int index) {
  Op op;
  op.kind_ = Op::col_kind;
  op.a_ = index;
  ops_.push_back(op);
}

void OpList::append_vertex(const Xyz& p) {
  Op op;
  op.kind_ = Op::vertex_kind;
  op.xyz_ = p;
  ops_.push_back(op);
}

void OpList::append_edge(int i, int j) {
  Op op;
  op.kind_ = Op::edge_kind;
  op.a_ = i;
  op.b_ = j;
  ops_.push_back(op);
}

void OpList::append_polygon(int n, const int* is) {
  if (n < 0) n = 0;
  Op op;
  op.kind_ = Op::polygon_kind;
  op.a_ = static_cast<int>(refs_.size());
  op.b_ = n;
  refs_.insert(refs_.end(), is, is + n);
  ops_.push_back(op);
}

void OpList::append(const OpList& other) {
  if (&other == this) {
    // The copy is needed because a vector may not be given a range of its own elements to insert.
    const OpList held = other;  // a list appended to itself gains a copy of what it held
    append(held);
    return;
  }
  add_run(append_copy(other));
}

std::size_t OpList::append_copy(const OpList& other) {
  const std::size_t at = ops_.size();
  const int shift = static_cast<int>(refs_.size());
  ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end());
  refs_.insert(refs_.end(), other.refs_.begin(), other.refs_.end());
  // Offsets counted from the start of other's references: with 7 already here, a polygon at 3 now
  // starts at 10.
  if (shift != 0)
    for (std::size_t i = at; i < ops_.size(); ++i)
      if (ops_[i].kind_ == Op::polygon_kind) ops_[i].a_ += shift;
  return at;
}

// Called once the appended vertices have their final positions, as the box is taken from them.
void OpList::add_run(std::size_t at) {
  OpRun run{at, ops_.size(), {}, {}, 0, std::nullopt};
  if (bound(run)) runs_.push_back(run);
}

bool OpList::bound(OpRun& run) const {
  std::size_t vertices = 0;
  for (std::size_t i = run.first; i < run.end; ++i) {
    const Op& op = ops_[i];
    // References count back from the newest vertex: after 2 vertices of the run, 0 and 1 are
    // inside it and 2 is not.
    if (op.kind_ == Op::polygon_kind) {
      // A shape that names a vertex from before the run would leave the box.
      for (const int k : refs(op))
        if (k < 0 || static_cast<std::size_t>(k) >= vertices) return false;
      continue;
    }
    if (op.kind_ == Op::edge_kind) {
      if (op.a_ < 0 || op.b_ < 0 || static_cast<std::size_t>(std::max(op.a_, op.b_)) >= vertices) return false;
      continue;
    }
    if (op.kind_ == Op::col_kind) {
      run.col = op.a_;
      continue;
    }
    const Xyz& p = op.xyz_;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    run.vertices = ++vertices;
    // The first vertex sets both corners, so that the box does not also stretch to their initial
    // values.
    if (vertices == 1) {
      run.low = run.high = p;
      continue;
    }
    run.low = {std::min(run.low.x, p.x), std::min(run.low.y, p.y), std::min(run.low.z, p.z)};
    run.high = {std::max(run.high.x, p.x), std::max(run.high.y, p.y), std::max(run.high.z, p.z)};
  }
  return vertices > 0;
}
