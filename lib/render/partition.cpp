#include "render/partition.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "render/bitmap.h"
#include "render/fills.h"

using simd_kernels::Plane;

namespace {
// Planes closer than this in every coefficient are one plane.
constexpr double coplanar_eps = 1e-15;
// Split pieces drop a vertex this close in x, y and z to the one before it.
constexpr double duplicate_eps = 1e-10;

bool coplanar(const Poly& p, const Poly& q) {
  return std::fabs(q.nx - p.nx) < coplanar_eps && std::fabs(q.ny - p.ny) < coplanar_eps &&
         std::fabs(q.nz - p.nz) < coplanar_eps && std::fabs(q.d - p.d) < coplanar_eps;
}

// Where the edge from a to b meets the plane; s_a is a's side value.
Xyz cut(const Plane& p, double s_a, const Xyz& a, const Xyz& b) {
  const Xyz ab = b - a;
  const double f = p.nx * ab.x + p.ny * ab.y + p.nz * ab.z;
  if (f == 0) return b;
  const double t = -s_a / f;
  return t <= 0 ? a : t >= 1 ? b : a + ab * t;
}

// In a piece of more than 2 vertices, drops every vertex within duplicate_eps of the one before it
// (the last for the first); returns the count kept.
std::size_t drop_duplicates(Xyz* piece, std::size_t n) {
  if (n <= 2) return n;
  std::size_t kept = 0;
  Xyz prev = piece[n - 1];
  for (std::size_t i = 0; i < n; ++i) {
    const Xyz v = piece[i];
    if (!simd_kernels::within(v, prev, duplicate_eps)) piece[kept++] = v;
    prev = v;
  }
  return kept;
}

bool same_bits(const Poly& a, const Poly& b) {
  return a.first == b.first && a.n == b.n && a.col == b.col && a.clean == b.clean &&
         std::memcmp(&a.nx, &b.nx, sizeof a.nx) == 0 && std::memcmp(&a.ny, &b.ny, sizeof a.ny) == 0 &&
         std::memcmp(&a.nz, &b.nz, sizeof a.nz) == 0 && std::memcmp(&a.d, &b.d, sizeof a.d) == 0;
}
}  // namespace

Partition::Partition(std::span<Bitmap* const> bitmaps) {
  for (Bitmap* b : bitmaps) targets_.push_back({b, b->width(), b->height(), to_viewport(b->width(), b->height())});
}

bool Partition::same_records(const std::vector<Poly>& polys, const std::vector<Xyz>& pool) const {
  return polys.size() == polys_.size() && pool.size() == pool_.size() &&
         std::equal(polys.begin(), polys.end(), polys_.begin(), same_bits) &&
         (pool.empty() || std::memcmp(pool.data(), pool_.data(), pool.size() * sizeof(Xyz)) == 0);
}

void Partition::start_from(const std::vector<Poly>& polys, const std::vector<Xyz>& pool) {
  polys_ = polys;
  pool_ = pool;
  lists_.resize(polys.size());
  for (std::size_t i = 0; i < polys.size(); ++i) lists_[i] = static_cast<int>(i);
}

void Partition::note_fills(Fills& fills) {
  fills.clear();
  fills_ = &fills;
}

// Sorts record q against the splitter's plane: into behind_ or in_front_ whole when all of it is on one side (on
// the plane counts as behind), else cut in two. Inline, as most records are whole.
inline void Partition::split(const simd_kernels::FrontCounter& facing, const Plane& plane, int q_index) {
  Poly& q = polys_[static_cast<std::size_t>(q_index)];
  const std::size_t n = q.n;
  Xyz* v = pool_.data() + q.first;
  const std::size_t n_front = facing.count(v, n);
  if (n_front == 0 || n_front == n) {
    // Wholly on one side: the one piece is q itself (the walk would start it from its last vertex).
    if (!q.clean) {
      q.n = drop_duplicates(v, n);
      q.clean = q.n == n;
    }
    if (q.n >= 3) (n_front == 0 ? behind_ : in_front_).add(q_index);
    return;
  }
  cut_in_two(plane, q_index);
}

// Each record sorted gives at most one to each side, so either side of a list of m records holds fewer than
// m, and behind fits above the list in a stack of end + m. Its place, all read by then, holds in front and the
// chain.
void Partition::split_list(std::size_t begin, std::size_t end) {
  const int splitter = lists_[end - 1];
  const Poly p = polys_[static_cast<std::size_t>(splitter)];  // a copy: splitting adds records
  const Plane plane{p.nx, p.ny, p.nz, p.d};
  const simd_kernels::FrontCounter facing(plane);
  const std::size_t m = end - begin;
  // Scratch only grows: shrinking and growing again would clear it for nothing.
  if (lists_.size() < end + m) lists_.resize(end + m);
  if (in_front_scratch_.size() < m) in_front_scratch_.resize(m);
  chain_.assign(1, splitter);
  behind_ = {lists_.data() + end, 0};
  in_front_ = {in_front_scratch_.data(), 0};
  for (std::size_t i = end - 1; i-- > begin;) {
    const int q = lists_[i];
    if (coplanar(p, polys_[static_cast<std::size_t>(q)]))
      chain_.push_back(q);
    else
      split(facing, plane, q);
  }
  // Stacked so that behind is worked on first, then the chain, then in front.
  const std::size_t chain_at = begin + in_front_.n;
  std::copy_n(in_front_.at, in_front_.n, lists_.begin() + static_cast<std::ptrdiff_t>(begin));
  std::copy(chain_.begin(), chain_.end(), lists_.begin() + static_cast<std::ptrdiff_t>(chain_at));
  if (in_front_.n) tasks_.push_back({false, begin, chain_at});
  tasks_.push_back({true, chain_at, chain_at + chain_.size()});
  if (behind_.n) tasks_.push_back({false, end, end + behind_.n});
}

// Cuts record q, which has vertices on both sides of the plane, into the piece behind it and the piece in front.
// Each piece starts where the walk from q's last vertex puts it; q's storage takes the first piece that fits in
// it.
void Partition::cut_in_two(const Plane& p, int q_index) {
  const Poly plane = polys_[static_cast<std::size_t>(q_index)];  // a copy: cutting adds records
  const std::size_t n = plane.n;
  const Xyz* v = pool_.data() + plane.first;
  // Scratch only grows: shrinking and growing again would clear it for nothing.
  if (sides_.size() < n) sides_.resize(n);
  if (piece_behind_.size() < 2 * n) {
    piece_behind_.resize(2 * n);
    piece_front_.resize(2 * n);
  }
  for (std::size_t i = 0; i < n; ++i) sides_[i] = simd_kernels::side(p, v[i]);
  std::size_t nb = 0, nf = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t prev = i == 0 ? n - 1 : i - 1;
    const bool a_front = sides_[prev] > 0, b_front = sides_[i] > 0;
    if (a_front)
      piece_front_[nf++] = v[prev];
    else
      piece_behind_[nb++] = v[prev];
    if (a_front != b_front) {
      const Xyz x = cut(p, sides_[prev], v[prev], v[i]);
      piece_behind_[nb++] = x;
      piece_front_[nf++] = x;
    }
  }
  const std::size_t nb_walked = nb, nf_walked = nf;
  nb = drop_duplicates(piece_behind_.data(), nb);
  nf = drop_duplicates(piece_front_.data(), nf);
  bool slot_free = true;
  for (auto [piece, size, clean, list] : {std::tuple{piece_behind_.data(), nb, nb == nb_walked, &behind_},
                                          {piece_front_.data(), nf, nf == nf_walked, &in_front_}}) {
    if (size < 3) continue;
    if (slot_free && size <= n) {
      slot_free = false;
      std::copy(piece, piece + size, pool_.begin() + static_cast<std::ptrdiff_t>(plane.first));
      polys_[static_cast<std::size_t>(q_index)].n = size;
      polys_[static_cast<std::size_t>(q_index)].clean = clean;
      list->add(q_index);
    } else {
      polys_.push_back({pool_.size(), size, plane.nx, plane.ny, plane.nz, plane.d, plane.col, clean});
      pool_.insert(pool_.end(), piece, piece + size);
      list->add(static_cast<int>(polys_.size() - 1));
    }
  }
}

// Into every picture in turn: each sees the same partition, drawn in the same order.
inline void Partition::fill(const Poly& p) {
  if (xs_.size() < p.n) {
    xs_.resize(p.n);
    ys_.resize(p.n);
  }
  const Xyz* v = pool_.data() + p.first;
  for (const Target& t : targets_) {
    for (std::size_t i = 0; i < p.n; ++i) simd_kernels::to_pixel(t.viewport, t.w - 1, t.h - 1, v[i], xs_[i], ys_[i]);
    t.bitmap->polygon(xs_.data(), ys_.data(), static_cast<int>(p.n), p.col);
    if (fills_) fills_->add(static_cast<std::size_t>(&t - targets_.data()), xs_.data(), ys_.data(), p.n, p.col);
  }
}

void Partition::draw() {
  tasks_.push_back({false, 0, lists_.size()});
  while (!tasks_.empty()) {
    const Task t = tasks_.back();
    tasks_.pop_back();
    if (t.draw) {
      for (std::size_t i = t.end; i-- > t.begin;) fill(polys_[static_cast<std::size_t>(lists_[i])]);
    } else {
      split_list(t.begin, t.end);
    }
  }
  lists_.clear();
}
