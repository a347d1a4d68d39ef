#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cmath>
#include <cstddef>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/bitmap.h"
#include "render/oplist.h"
#include "render/pixel.h"
#include "render/view.h"

namespace {
constexpr double z_near = 1e-10;
// Planes closer than this in every coefficient are one plane.
constexpr double coplanar_eps = 1e-15;
// Split pieces drop a vertex this close in x, y and z to the one before it.
constexpr double duplicate_eps = 1e-10;

enum class Bound { near, left, right, bottom, top };

bool inside(Bound b, const Xyz& p) {
  switch (b) {
    case Bound::near: return p.z >= z_near;
    case Bound::left: return p.x >= -p.z;
    case Bound::right: return p.x <= p.z;
    case Bound::bottom: return p.y >= -p.z;
    case Bound::top: return p.y <= p.z;
  }
  return true;
}

// Where the segment from p to q crosses the boundary.
Xyz crossing(Bound b, const Xyz& p, const Xyz& q) {
  double t = 0;
  switch (b) {
    case Bound::near: t = (z_near - p.z) / (q.z - p.z); break;
    case Bound::left: t = -(p.x + p.z) / ((q.x - p.x) + (q.z - p.z)); break;
    case Bound::right: t = -(p.z - p.x) / ((q.z - p.z) - (q.x - p.x)); break;
    case Bound::bottom: t = -(p.y + p.z) / ((q.y - p.y) + (q.z - p.z)); break;
    case Bound::top: t = -(p.z - p.y) / ((q.z - p.z) - (q.y - p.y)); break;
  }
  Xyz x = t <= 0 ? p : t >= 1 ? q : p + (q - p) * t;
  if (b == Bound::near) x.z = z_near;
  return x;
}

// One Sutherland-Hodgman pass; the output starts with the last input vertex when it is inside.
void plane_clip(const std::vector<Xyz>& in, std::vector<Xyz>& out, Bound b) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Xyz& prev = in[i == 0 ? n - 1 : i - 1];
    const Xyz& cur = in[i];
    const bool cur_in = inside(b, cur);
    if (inside(b, prev)) {
      out.push_back(prev);
      if (!cur_in) out.push_back(crossing(b, prev, cur));
    } else if (cur_in) {
      out.push_back(crossing(b, prev, cur));
    }
  }
}

// Bit b set when p is outside bounds[b] (NaN counts as outside, as in inside()).
unsigned outcode(const Xyz& p) {
  return (p.z >= z_near ? 0u : 1u) | (p.x >= -p.z ? 0u : 2u) | (p.x <= p.z ? 0u : 4u) | (p.y >= -p.z ? 0u : 8u) |
         (p.y <= p.z ? 0u : 16u);
}

constexpr Bound bounds[] = {Bound::near, Bound::left, Bound::right, Bound::bottom, Bound::top};

// A polygon's vertices' outcodes, ORed and ANDed, tell where its clipping starts. A pass over a bound that every
// vertex is inside only turns the list by one vertex (plane_clip starts from the last), and one that every vertex
// is outside leaves nothing: the passes before the first bound with a vertex outside are done by turning the list
// by turn vertices, and when every vertex is outside that bound nothing is left. The result is the same to the
// last bit.
struct ClipStart {
  std::size_t first;  // the first pass to do, std::size(bounds) when none
  bool empty;

  ClipStart(unsigned outside_any, unsigned outside_all)
      : first(outside_any ? static_cast<std::size_t>(std::countr_zero(outside_any)) : std::size(bounds)),
        empty(first < std::size(bounds) && (outside_all >> first & 1u)) {}
  std::size_t turn(std::size_t n) const { return first % n; }
};

// Clips the polygon in a, already turned by start.turn(), to the view volume, b as scratch.
void clip(std::vector<Xyz>& a, std::vector<Xyz>& b, const ClipStart& start) {
  for (std::size_t pass = start.first; pass < std::size(bounds); ++pass) {
    plane_clip(a, b, bounds[pass]);
    std::swap(a, b);
  }
}

// Whether every vertex of the run lies outside one bound of the view volume, so that clipping leaves nothing of
// any of its polygons. The corners of its box, taken to the view volume, must be outside by a margin far above
// the rounding of the transform and of the clipping passes before that bound.
// A run's box is finite, so a camera's corners need no division. The corners are kept coordinate by coordinate:
// a whole corner stored and read back as one 16-byte load stalls the store forwarding, which cost more than the
// transforms.
struct Corners {
  std::array<double, 8> x, y, z;
};

template <typename Transform>
double box_corners(const OpRun& run, Corners& corners, Transform transform) {
  double largest = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    const Xyz c =
        transform(Xyz(k & 1 ? run.high.x : run.low.x, k & 2 ? run.high.y : run.low.y, k & 4 ? run.high.z : run.low.z));
    corners.x[k] = c.x;
    corners.y[k] = c.y;
    corners.z[k] = c.z;
    largest = std::max({largest, std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
  }
  return largest;
}

bool out_of_view(const OpRun& run, const Matrix4& v, bool affine) {
  Corners c;
  const double largest = affine ? box_corners(run, c, [&](const Xyz& p) { return times_affine(v, p); })
                                : box_corners(run, c, [&](const Xyz& p) { return v * p; });
  const double m = 1e-9 * (1 + largest);
  unsigned outside_all = 31;
  for (std::size_t k = 0; k < 8; ++k)
    outside_all &= (c.z[k] < z_near - m ? 1u : 0u) | (c.x[k] < -c.z[k] - m ? 2u : 0u) |
                   (c.x[k] > c.z[k] + m ? 4u : 0u) | (c.y[k] < -c.z[k] - m ? 8u : 0u) |
                   (c.y[k] > c.z[k] + m ? 16u : 0u);
  return outside_all != 0;
}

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
  void redo(std::span<Bitmap* const> bitmaps) const {
    each([&](const Fill& f, const int* xs) { bitmaps[f.picture]->polygon(xs, xs + f.n, static_cast<int>(f.n), f.col); });
  }
  void redo_into(std::size_t picture, Bitmap& b) const {
    each([&](const Fill& f, const int* xs) {
      if (f.picture == picture) b.polygon(xs, xs + f.n, static_cast<int>(f.n), f.col);
    });
  }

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

// The binary space partition of one render call, drawn back to front. Lists of records are kept on
// one stack of indices (each list stored last record first, so a list's front is its back), and the
// work on an explicit stack, so a deep partition needs no call-stack depth. A list's pieces behind its splitter
// are written straight above it; its pieces in front and its chain then take its own place.
class Partition {
 public:
  explicit Partition(std::span<Bitmap* const> bitmaps) {
    for (Bitmap* b : bitmaps) targets_.push_back({b, b->width(), b->height(), to_viewport(b->width(), b->height())});
  }

  bool is_empty() const { return lists_.empty(); }

  // Whether the records added so far are these, bit for bit: then so is all that draw() does.
  bool same_records(const std::vector<Poly>& polys, const std::vector<Xyz>& pool) const {
    return polys.size() == polys_.size() && pool.size() == pool_.size() &&
           std::equal(polys.begin(), polys.end(), polys_.begin(), same_bits) &&
           (pool.empty() || std::memcmp(pool.data(), pool_.data(), pool.size() * sizeof(Xyz)) == 0);
  }
  void records_into(std::vector<Poly>& polys, std::vector<Xyz>& pool) const {
    polys = polys_;
    pool = pool_;
  }
  // Into an empty partition: records given by records_into(), as their add() calls put them.
  void start_from(const std::vector<Poly>& polys, const std::vector<Xyz>& pool) {
    polys_ = polys;
    pool_ = pool;
    lists_.resize(polys.size());
    for (std::size_t i = 0; i < polys.size(); ++i) lists_[i] = static_cast<int>(i);
  }

  // Has draw() also note each fill in fills, to be done again without the partition.
  void note_fills(Fills& fills) {
    fills.clear();
    fills_ = &fills;
  }

  // Puts a record at the front of the working list.
  void add(const std::vector<Xyz>& vertices, const Xyz& normal, double d, int col) {
    polys_.push_back({pool_.size(), vertices.size(), normal.x, normal.y, normal.z, d, col, false});
    pool_.insert(pool_.end(), vertices.begin(), vertices.end());
    lists_.push_back(static_cast<int>(polys_.size() - 1));
  }

  // Draws the working list: behind the splitter, the splitter's plane, then in front, at every level.
  void draw() {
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

  // Each record sorted gives at most one to each side, so either side of a list of m records holds fewer than
  // m, and behind fits above the list in a stack of end + m. Its place, all read by then, holds in front and the
  // chain.
  void split_list(std::size_t begin, std::size_t end) {
    const int splitter = lists_[end - 1];
    const Poly p = polys_[static_cast<std::size_t>(splitter)];  // a copy: splitting adds records
    const Facing facing(p);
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
        split(facing, q);
    }
    // Stacked so that behind is worked on first, then the chain, then in front.
    const std::size_t chain_at = begin + in_front_.n;
    std::copy_n(in_front_.at, in_front_.n, lists_.begin() + static_cast<std::ptrdiff_t>(begin));
    std::copy(chain_.begin(), chain_.end(), lists_.begin() + static_cast<std::ptrdiff_t>(chain_at));
    if (in_front_.n) tasks_.push_back({false, begin, chain_at});
    tasks_.push_back({true, chain_at, chain_at + chain_.size()});
    if (behind_.n) tasks_.push_back({false, end, end + behind_.n});
  }

  static bool coplanar(const Poly& p, const Poly& q) {
    return std::fabs(q.nx - p.nx) < coplanar_eps && std::fabs(q.ny - p.ny) < coplanar_eps &&
           std::fabs(q.nz - p.nz) < coplanar_eps && std::fabs(q.d - p.d) < coplanar_eps;
  }

  // Which side of p's plane v is on: positive in front.
  static double side(const Poly& p, const Xyz& v) { return p.nx * v.x + p.ny * v.y + p.nz * v.z + p.d; }

  // A splitter's plane, set once for the records of its list to be sorted against.
  struct Facing {
    explicit Facing(const Poly& plane)
        : p(plane)
#if defined(__SSE2__)
          ,
          nx(_mm_set1_pd(p.nx)),
          ny(_mm_set1_pd(p.ny)),
          nz(_mm_set1_pd(p.nz)),
          d(_mm_set1_pd(p.d))
#endif
    {
    }

    // How many of the n vertices from v are in front of the plane (side above 0).
    std::size_t count_in_front(const Xyz* v, std::size_t n) const {
      std::size_t n_front = 0, i = 0;
#if defined(__SSE2__)
      // Two vertices at a time, lane by lane in side()'s order of operations: the same bits.
      for (; i + 2 <= n; i += 2) {
        const double* xyz = &v[i].x;
        const __m128d xy0 = _mm_loadu_pd(xyz), z0x1 = _mm_loadu_pd(xyz + 2), y1z1 = _mm_loadu_pd(xyz + 4);
        const __m128d x = _mm_shuffle_pd(xy0, z0x1, 2), y = _mm_shuffle_pd(xy0, y1z1, 1),
                      z = _mm_shuffle_pd(z0x1, y1z1, 2);
        const __m128d s =
            _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(nx, x), _mm_mul_pd(ny, y)), _mm_mul_pd(nz, z)), d);
        const auto fronts = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(s, _mm_setzero_pd())));
        n_front += (fronts & 1) + (fronts >> 1);  // no popcount instruction in plain x86-64
      }
#endif
      for (; i < n; ++i) n_front += side(p, v[i]) > 0;
      return n_front;
    }

    const Poly& p;
#if defined(__SSE2__)
    __m128d nx, ny, nz, d;  // in both lanes
#endif
  };

  // Sorts record q against p's plane: into behind_ or in_front_ whole when all of it is on one side (on the plane
  // counts as behind), else cut in two. Inline, as most records are whole.
  void split(const Facing& f, int q_index) {
    Poly& q = polys_[static_cast<std::size_t>(q_index)];
    const std::size_t n = q.n;
    Xyz* v = pool_.data() + q.first;
    const std::size_t n_front = f.count_in_front(v, n);
    if (n_front == 0 || n_front == n) {
      // Wholly on one side: the one piece is q itself (the walk would start it from its last vertex).
      if (!q.clean) {
        q.n = drop_duplicates(v, n);
        q.clean = q.n == n;
      }
      if (q.n >= 3) (n_front == 0 ? behind_ : in_front_).add(q_index);
      return;
    }
    cut_in_two(f.p, q_index);
  }

  // Cuts record q, which has vertices on both sides of p's plane, into the piece behind it and the piece in front.
  // Each piece starts where the walk from q's last vertex puts it; q's storage takes the first piece that fits in
  // it.
  [[gnu::noinline]] void cut_in_two(const Poly& p, int q_index) {
    const Poly plane = polys_[static_cast<std::size_t>(q_index)];  // a copy: cutting adds records
    const std::size_t n = plane.n;
    const Xyz* v = pool_.data() + plane.first;
    // Scratch only grows: shrinking and growing again would clear it for nothing.
    if (sides_.size() < n) sides_.resize(n);
    if (piece_behind_.size() < 2 * n) {
      piece_behind_.resize(2 * n);
      piece_front_.resize(2 * n);
    }
    for (std::size_t i = 0; i < n; ++i) sides_[i] = side(p, v[i]);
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

  // Where the edge from a to b meets p's plane; s_a is a's side value.
  static Xyz cut(const Poly& p, double s_a, const Xyz& a, const Xyz& b) {
    const Xyz ab = b - a;
    const double f = p.nx * ab.x + p.ny * ab.y + p.nz * ab.z;
    if (f == 0) return b;
    const double t = -s_a / f;
    return t <= 0 ? a : t >= 1 ? b : a + ab * t;
  }

  // In a piece of more than 2 vertices, drops every vertex within duplicate_eps of the one before it
  // (the last for the first); returns the count kept.
  static std::size_t drop_duplicates(Xyz* piece, std::size_t n) {
    if (n <= 2) return n;
    std::size_t kept = 0;
    Xyz prev = piece[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
      const Xyz v = piece[i];
      if (!close(v, prev)) piece[kept++] = v;
      prev = v;
    }
    return kept;
  }

  // Whether a is within duplicate_eps of b in x, y and z (NaN is not).
  static bool close(const Xyz& a, const Xyz& b) {
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d eps = _mm_set1_pd(duplicate_eps);
    const __m128d xy = _mm_and_pd(_mm_sub_pd(_mm_loadu_pd(&a.x), _mm_loadu_pd(&b.x)), magnitude);
    const __m128d z = _mm_and_pd(_mm_sub_sd(_mm_load_sd(&a.z), _mm_load_sd(&b.z)), magnitude);
    return _mm_movemask_pd(_mm_cmplt_pd(xy, eps)) == 3 && (_mm_movemask_pd(_mm_cmplt_sd(z, eps)) & 1);
#else
    return std::fabs(a.x - b.x) < duplicate_eps && std::fabs(a.y - b.y) < duplicate_eps &&
           std::fabs(a.z - b.z) < duplicate_eps;
#endif
  }

  // Into every picture in turn: each sees the same partition, drawn in the same order.
  void fill(const Poly& p) {
    if (xs_.size() < p.n) {
      xs_.resize(p.n);
      ys_.resize(p.n);
    }
    const Xyz* v = pool_.data() + p.first;
    for (const Target& t : targets_) {
      for (std::size_t i = 0; i < p.n; ++i) t.to_pixel(v[i], xs_[i], ys_[i]);
      t.bitmap->polygon(xs_.data(), ys_.data(), static_cast<int>(p.n), p.col);
      if (fills_) fills_->add(static_cast<std::size_t>(&t - targets_.data()), xs_.data(), ys_.data(), p.n, p.col);
    }
  }

  static bool same_bits(const Poly& a, const Poly& b) {
    return a.first == b.first && a.n == b.n && a.col == b.col && a.clean == b.clean &&
           std::memcmp(&a.nx, &b.nx, sizeof a.nx) == 0 && std::memcmp(&a.ny, &b.ny, sizeof a.ny) == 0 &&
           std::memcmp(&a.nz, &b.nz, sizeof a.nz) == 0 && std::memcmp(&a.d, &b.d, sizeof a.d) == 0;
  }

  struct Target {
    Bitmap* bitmap;
    int w, h;
    Matrix4 viewport;

    // The pixel that view-volume point v falls on.
    void to_pixel(const Xyz& v, int& x, int& y) const {
#if defined(__SSE2__)
      // x and y in the two lanes, each in operator*'s order of operations, and one division for both: the same
      // bits. Clamped as ::to_pixel does: maxpd gives its second operand for a NaN.
      const double(&m)[4][4] = viewport.m;
      const double v_w = m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3];
      const __m128d xy = _mm_add_pd(
          _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set_pd(m[1][0], m[0][0]), _mm_set1_pd(v.x)),
                                _mm_mul_pd(_mm_set_pd(m[1][1], m[0][1]), _mm_set1_pd(v.y))),
                     _mm_mul_pd(_mm_set_pd(m[1][2], m[0][2]), _mm_set1_pd(v.z))),
          _mm_set_pd(m[1][3], m[0][3]));
      const __m128d s = _mm_add_pd(_mm_div_pd(xy, _mm_set1_pd(v_w)), _mm_set1_pd(0.5));
      const __m128d clamped = _mm_min_pd(_mm_max_pd(s, _mm_setzero_pd()), _mm_set_pd(h - 1, w - 1));
      const __m128i pixel = _mm_cvttpd_epi32(clamped);
      x = _mm_cvtsi128_si32(pixel);
      y = _mm_cvtsi128_si32(_mm_srli_si128(pixel, 4));
#else
      const Xyz s = viewport * v;
      x = ::to_pixel(s.x + 0.5, w - 1);
      y = ::to_pixel(s.y + 0.5, h - 1);
#endif
    }
  };
  std::vector<Target> targets_;
  std::vector<Xyz> pool_;   // vertices of every record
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
}  // namespace

// Byte for byte: values that compare equal but differ in their bytes (0 and -0, or an operation's unused bytes)
// count as different, which only costs a render done in full.
template <typename T>
bool same_bytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What the walk over a list's operations carries from one to the next: the 32 newest vertices (world positions,
// and view-volume positions with their outcodes once a front face needs them), the colour, and where it is.
struct Walk {
  std::array<Xyz, 32> world{}, seen{};
  std::array<unsigned, 32> outside{};
  std::array<bool, 32> transformed{};
  int latest = 0;
  int col = 0;
  std::size_t at = 0, next_run = 0;
};

// A walk that has reached an operation with no run in progress, and the records it added: with the same view,
// eye, light and shades, a walk over a list whose operations before that one are the same reaches it alike. Kept
// from the second render alike in those, so that a camera that moves every frame copies nothing.
struct KeptWalk {
  struct Sight {
    Matrix4 v;
    Xyz eye, light;
    double shades = 0;
  };

  // For every render, with the count of operations unchanged since the last: a walk kept past them is forgotten.
  void note_unchanged(std::size_t unchanged) {
    if (has_walk && walk.at > unchanged) has_walk = false;
  }
  // Whether a render that sees this, of a list whose first `unchanged` operations are as they were, should keep
  // its walk there: when the last render saw the same, and no walk was kept for that many already.
  bool wants(const Sight& now, std::size_t unchanged) {
    const bool same = has_last && same_sight(now, last);
    last = now;
    has_last = true;
    if (!same || unchanged == 0 || (has_walk && kept_for == unchanged)) return false;
    kept_for = unchanged;
    return true;
  }
  void keep(const Sight& now, const Walk& w, const Partition& p) {
    sight = now;
    walk = w;
    p.records_into(polys, pool);
    has_walk = true;
  }
  // Starts the walk and the partition where the kept walk was, when it saw the same.
  void resume(const Sight& now, Walk& w, Partition& p) const {
    if (!has_walk || !same_sight(now, sight)) return;
    w = walk;
    p.start_from(polys, pool);
  }

  static bool same_sight(const Sight& a, const Sight& b) {
    return same_bytes(a.v, b.v) && same_bytes(a.eye, b.eye) && same_bytes(a.light, b.light) &&
           same_bytes(a.shades, b.shades);
  }

  Sight last, sight;  // what the last render saw, and the kept walk
  bool has_last = false, has_walk = false;
  std::size_t kept_for = 0;  // the unchanged operations of the render that asked for the walk
  Walk walk;
  std::vector<Poly> polys;
  std::vector<Xyz> pool;
};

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
  bool redraw(const Input& in, std::span<Bitmap* const> bitmaps) {
    if (!has_input || !same_sizes(bitmaps) || !same_bytes(in.v, view) || !same_bytes(in.eye, eye) ||
        !same_bytes(in.light, light) || !same_bytes(in.shades, shades) || !same_elements(in.ops, ops) ||
        !same_elements(in.refs, refs))
      return false;
    redo(bitmaps);
    return true;
  }

  void draw(Partition& partition, const Input& in, std::span<Bitmap* const> bitmaps) {
    const bool same_view = has_view && same_bytes(in.v, view) && same_sizes(bitmaps);
    if (!same_view) {
      view = in.v;
      sizes.clear();
      for (const Bitmap* b : bitmaps) sizes.push_back({b->width(), b->height()});
      has_view = true;
      has_records = has_fills = has_input = cover_tried = has_pictures = false;
    } else if (!(has_records && partition.same_records(polys, pool))) {
      partition.records_into(polys, pool);
      has_records = true;
      has_fills = has_input = cover_tried = has_pictures = false;
    } else if (has_fills) {
      redo(bitmaps);
      return;
    } else {
      partition.note_fills(fills);
      has_fills = has_input = true;
      ops.assign(in.ops.begin(), in.ops.end());
      refs.assign(in.refs.begin(), in.refs.end());
      eye = in.eye;
      light = in.light;
      shades = in.shades;
    }
    if (!partition.is_empty()) partition.draw();
  }

  void redo(std::span<Bitmap* const> bitmaps) {
    if (has_pictures) {
      for (std::size_t k = 0; k < bitmaps.size(); ++k) copy_rows(pictures[k], *bitmaps[k]);
      return;
    }
    fills.redo(bitmaps);
    if (!cover_tried) {
      cover_tried = true;
      has_pictures = covers(bitmaps);
    }
  }

  bool same_sizes(std::span<Bitmap* const> bitmaps) const {
    if (bitmaps.size() != sizes.size()) return false;
    for (std::size_t k = 0; k < bitmaps.size(); ++k)
      if (bitmaps[k]->width() != sizes[k][0] || bitmaps[k]->height() != sizes[k][1]) return false;
    return true;
  }

  template <typename T>
  static bool same_elements(std::span<const T> a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
  }

  // Whether the fills cover every pixel; if so, keeps the pictures they draw.
  bool covers(std::span<Bitmap* const> bitmaps) {
    pictures.clear();
    for (std::size_t k = 0; k < bitmaps.size(); ++k) {
      Bitmap on_0(sizes[k][0], sizes[k][1], 8), on_255(sizes[k][0], sizes[k][1], 8);
      on_0.clear(0);
      on_255.clear(255);
      Bitmap* const pair[] = {&on_0, &on_255};
      for (Bitmap* b : pair) fills.redo_into(k, *b);
      for (int y = 0; y < sizes[k][1]; ++y)
        if (std::memcmp(on_0.row(y), on_255.row(y), static_cast<std::size_t>(sizes[k][0])) != 0) return false;
      pictures.push_back(std::move(on_0));
    }
    return true;
  }

  static void copy_rows(const Bitmap& from, Bitmap& to) {
    for (int y = 0; y < from.height(); ++y) std::memcpy(to.row(y), from.row(y), static_cast<std::size_t>(from.width()));
  }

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
  KeptWalk walk;
};

KeptRenders::KeptRenders() = default;
KeptRenders::~KeptRenders() = default;
KeptRenders::KeptRenders(const KeptRenders&) {}
KeptRenders& KeptRenders::operator=(const KeptRenders&) { return *this; }
KeptRenders::KeptRenders(KeptRenders&&) noexcept = default;
KeptRenders& KeptRenders::operator=(KeptRenders&&) noexcept { return *this; }

void KeptRenders::start() {
  if (!kept_) kept_ = std::make_unique<KeptFills>();
}

int PolygonOpList::render(const View& view, Bitmap& bitmap, const Xyz& light, double shades) const {
  Bitmap* const one[] = {&bitmap};
  return render(view, one, light, shades);
}

int PolygonOpList::render(const View& view, std::span<Bitmap* const> bitmaps, const Xyz& light,
                          double shades) const {
  for (const Bitmap* b : bitmaps)
    if (b->width() < 1 || b->height() < 1 || b->bpp() != 8) return 0;
  const Xyz l = light.unit();
  const Matrix4 v = view.to_view_volume();
  const bool affine = is_affine(v);
  KeptFills* const kept = kept_.get();
  const std::size_t unchanged = take_unchanged();
  if (kept) kept->walk.note_unchanged(unchanged);
  const KeptFills::Input input{ops(), ref_store(), v, view.eye, l, shades};
  if (kept && kept->redraw(input, bitmaps)) return 1;

  Walk w;
  std::vector<Xyz> a, b;
  Partition partition(bitmaps);
  const KeptWalk::Sight sight{v, view.eye, l, shades};
  bool keep_walk = false;
  if (kept) {
    keep_walk = kept->walk.wants(sight, unchanged);
    kept->walk.resume(sight, w, partition);
  }
  const std::span<const OpRun> all_runs = runs();
  const std::span<const Op> all_ops = ops();
  for (; w.at < all_ops.size(); ++w.at) {
    if (keep_walk && w.at >= unchanged && (w.next_run == 0 || all_runs[w.next_run - 1].end <= w.at)) {
      kept->walk.keep(sight, w, partition);
      keep_walk = false;
    }
    if (w.next_run < all_runs.size() && all_runs[w.next_run].first == w.at) {
      const OpRun& run = all_runs[w.next_run++];
      if (out_of_view(run, v, affine)) {
        // Passed over whole: what follows sees the colour it sets last and its newest vertices.
        if (run.col) w.col = *run.col;
        w.latest = static_cast<int>((static_cast<std::size_t>(w.latest) + run.vertices) & 31);
        const std::size_t newest = std::min<std::size_t>(run.vertices, w.world.size());
        for (std::size_t i = run.end, found = 0; found < newest && i-- > run.first;)
          if (all_ops[i].kind() == Op::vertex_kind) {
            const std::size_t s = (static_cast<std::size_t>(w.latest) - found++) & 31;
            w.world[s] = all_ops[i].xyz();
            w.transformed[s] = false;
          }
        w.at = run.end - 1;
        continue;
      }
    }
    const Op& op = all_ops[w.at];
    if (op.kind() == Op::col_kind) {
      w.col = op.col();
    } else if (op.kind() == Op::vertex_kind) {
      w.latest = (w.latest + 1) & 31;
      w.world[w.latest] = op.xyz();
      w.transformed[w.latest] = false;
    } else if (op.kind() == Op::polygon_kind) {
      const std::span<const int> r = refs(op);
      if (r.size() < 3) continue;
      auto slot = [&](int k) { return static_cast<std::size_t>((w.latest - k) & 31); };
      const Xyz &w0 = w.world[slot(r[0])], &w1 = w.world[slot(r[1])], &w2 = w.world[slot(r[2])];
      const Xyz n = (w1 - w0) * (w2 - w1);
      if (!(dot(view.eye - w0, n) > 0)) continue;  // seen from behind or edge-on

      unsigned outside_any = 0, outside_all = ~0u;
      for (int k : r) {
        const std::size_t i = slot(k);
        if (!w.transformed[i]) {
          w.seen[i] = v * w.world[i];
          w.outside[i] = outcode(w.seen[i]);
          w.transformed[i] = true;
        }
        outside_any |= w.outside[i];
        outside_all &= w.outside[i];
      }
      const ClipStart start(outside_any, outside_all);
      if (start.empty) continue;
      // Taken turned, from the last turn vertices on.
      const std::size_t turn = start.turn(r.size());
      a.clear();
      for (std::size_t j = r.size() - turn; j < r.size(); ++j) a.push_back(w.seen[slot(r[j])]);
      for (std::size_t j = 0; j + turn < r.size(); ++j) a.push_back(w.seen[slot(r[j])]);
      clip(a, b, start);
      if (a.size() < 3) continue;

      const double brightness = dot(n.unit(), l);
      const int fill = brightness > 0 ? w.col + static_cast<int>(brightness * shades) : w.col;
      const Xyz c = (a[0] - a[1]) * (a[1] - a[2]);
      const Xyz plane = Xyz(-c.x, -c.y, -c.z).unit();
      partition.add(a, plane, -dot(plane, a[0]), fill);
    }
  }
  if (keep_walk) kept->walk.keep(sight, w, partition);
  if (kept)
    kept->draw(partition, input, bitmaps);
  else if (!partition.is_empty())
    partition.draw();
  return 1;
}
