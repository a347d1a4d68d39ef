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
  if (n < 0) n = 0;
  Op op;
  op.kind_ = Op::polygon_kind;
  op.a_ = static_cast<int>(refs_.size());
  op.b_ = n;
  refs_.insert(refs_.end(), is, is + n);
  ops_.push_back(op);
}

void OpList::append(const OpList& other) {
  // Sizes are taken first and elements read by index, so appending a list to itself copies what it held.
  const std::size_t n_ops = other.ops_.size(), n_refs = other.refs_.size();
  const int shift = static_cast<int>(refs_.size());
  ops_.reserve(ops_.size() + n_ops);
  refs_.reserve(refs_.size() + n_refs);
  for (std::size_t i = 0; i < n_ops; ++i) {
    Op op = other.ops_[i];
    if (op.kind_ == Op::polygon_kind) op.a_ += shift;
    ops_.push_back(op);
  }
  for (std::size_t i = 0; i < n_refs; ++i) refs_.push_back(other.refs_[i]);
}
