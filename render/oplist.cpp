/*
 * Appends tagged operations to ops_; a polygon's indices go to the shared refs_, and its operation
 * holds only their start and count.
 */
#include "render/oplist.h"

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
  // A negative count gives an empty polygon, not a backwards range.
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
    const OpList held = other;  // a list appended to itself gains a copy of what it held
    append(held);
    return;
  }
  const std::size_t at = ops_.size();
  const int shift = static_cast<int>(refs_.size());
  ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end());
  refs_.insert(refs_.end(), other.refs_.begin(), other.refs_.end());
  // Copied polygons still hold starts into the other list's refs_: after 4 existing indices, a
  // start of 0 must become 4.
  if (shift != 0)
    for (std::size_t i = at; i < ops_.size(); ++i)
      if (ops_[i].kind_ == Op::polygon_kind) ops_[i].a_ += shift;
}
