#include "render/bitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {
// Spans of up to 64 bytes, most of either picture's, take overlapping stores of up to 16 bytes without a call (a
// call to memset costs more than their few bytes).
void fill_span(Byte* p, std::size_t n, Byte c) {
  const std::uint64_t v = c * std::uint64_t{0x0101010101010101};
  const std::array<std::uint64_t, 2> v16{v, v};
  if (n > 64) {
    std::memset(p, c, n);
  } else if (n > 32) {
    std::memcpy(p, v16.data(), 16);
    std::memcpy(p + 16, v16.data(), 16);
    std::memcpy(p + n - 32, v16.data(), 16);
    std::memcpy(p + n - 16, v16.data(), 16);
  } else if (n >= 16) {
    std::memcpy(p, v16.data(), 16);
    std::memcpy(p + n - 16, v16.data(), 16);
  } else if (n >= 8) {
    std::memcpy(p, &v, 8);
    std::memcpy(p + n - 8, &v, 8);
  } else if (n >= 4) {
    const auto v4 = static_cast<std::uint32_t>(v);
    std::memcpy(p, &v4, 4);
    std::memcpy(p + n - 4, &v4, 4);
  } else if (n > 0) {
    p[0] = c;
    p[n / 2] = c;
    p[n - 1] = c;
  }
}

void widen(int* lo, int* hi, int l, int h) {
  *lo = std::min(*lo, l);
  *hi = std::max(*hi, h);
}

// The x-major walk's rows, Sx its direction: on minor step k it sets the steps from `start` to `end`, which never
// run backwards, so which end is leftmost is known. Ends carried as quotient and remainder, without branches: the
// carry goes either way from row to row.
template <int Sx>
void x_major_spans(int* lo, int* hi, int sy, int x0, int x1, int adx, int ady) {
  // end = (adx (2k + 1)) / (2 ady); one division: adx / (2 ady) is (adx / ady) / 2.
  const int two_ady = 2 * ady, step_q = adx / ady, step_r = 2 * (adx % ady);
  int end = step_q / 2, rem = adx - two_ady * end;
  int start = 0;
  for (int k = 0; k < ady; ++k, lo += sy, hi += sy) {
    if constexpr (Sx > 0)
      widen(lo, hi, x0 + start, x0 + end);
    else
      widen(lo, hi, x0 - end, x0 - start);
    start = end + 1;
    end += step_q;
    rem += step_r;
    const int carry = rem >= two_ady;
    end += carry;
    rem -= carry * two_ady;
  }
  if constexpr (Sx > 0)
    widen(lo, hi, x0 + start, x1);
  else
    widen(lo, hi, x1, x0 - start);
}

// The y-major walk's rows, one pixel each; its steps' pattern repeats along an edge, so the branch predicts well.
void y_major_spans(int* lo, int* hi, int sx, int sy, int x0, int adx, int ady) {
  int x = x0, d = 2 * adx - ady;
  widen(lo, hi, x, x);
  for (int i = 0; i < ady; ++i) {
    lo += sy;
    hi += sy;
    const bool step = d > 0;
    x += step ? sx : 0;
    d += (step ? -2 * ady : 0) + 2 * adx;
    widen(lo, hi, x, x);
  }
}

// Four rows' span ends as one vector (GCC and Clang vector extensions: SSE2 on x86-64).
using Lanes = int __attribute__((vector_size(16)));
constexpr int lanes = 4;

Lanes load(const int* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void store(int* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// floor((a k + b) / d) of each lane's k as quotient and remainder, stepped four rows at a time: the remainder carries
// at most once a step, as it and the step's are below d.
struct LaneDivision {
  Lanes q, r;
  int step_q, step_r, d;

  void step() {
    r += step_r;
    const Lanes carry = r >= d;  // -1 where it carries
    r -= carry & d;
    q += step_q - carry;
  }
};

// The lanes for k = 0 to 3, lane 0 first or (descending) last, from q0, r0 of k = 0 (r0 below d) and a / d as
// aq, ar (ar below d): below 4 d, the remainders carry 0 to 3 times.
[[gnu::always_inline]] inline LaneDivision lane_division(int q0, int r0, int aq, int ar, int d, bool descending) {
  const Lanes k = descending ? Lanes{3, 2, 1, 0} : Lanes{0, 1, 2, 3};
  Lanes q = q0 + k * aq, r = r0 + k * ar;
  for (int times = 3; times > 0; --times) {
    const Lanes carry = r >= d;
    q -= carry;
    r -= carry & d;
  }
  const int r4 = lanes * ar, c4 = (r4 >= d) + (r4 >= 2 * d) + (r4 >= 3 * d);
  return {q, r, lanes * aq + c4, r4 - c4 * d, d};
}

// The rows of a long edge from (x0, y0) with adx >= ady (XMajor) or adx < ady, Sx and Sy its directions, four rows
// a vector. Lanes hold the rows in memory order, so with Sy < 0 the walk's row k runs from lane 3 down; lanes past
// the last row widen by nothing. With x the major axis, the run on row k ends at step (adx (2k + 1)) / (2 ady), the
// last row's at adx, and starts one past the end of the row before; with y the major axis, row k's one pixel is at
// (2 adx k + ady - 1) / (2 ady).
template <int Sx, int Sy, bool XMajor>
void edge_rows(int* lo, int* hi, int x0, int y0, int adx, int ady) {
  constexpr bool descending = Sy < 0;
  const int two_ady = 2 * ady;
  // One division: adx / (2 ady) is (adx / ady) / 2.
  const int step_q = XMajor ? adx / ady : 0, q0 = step_q / 2;
  LaneDivision end = XMajor
                         ? lane_division(q0, adx - two_ady * q0, step_q, 2 * (adx - step_q * ady), two_ady, descending)
                         : lane_division(0, ady - 1, 0, 2 * adx, two_ady, descending);
  Lanes previous_end = Lanes{} - 1;  // row -1 ends at -1, so row 0 starts at 0
  int y = descending ? y0 - (lanes - 1) : y0;
  // Only the last vector holds the last row and lanes past it.
  auto rows = [&](auto last_rows) {
    Lanes first = end.q, last = end.q;
    if constexpr (XMajor) {
      first = 1 + (descending ? __builtin_shufflevector(end.q, previous_end, 1, 2, 3, 4)
                              : __builtin_shufflevector(previous_end, end.q, 3, 4, 5, 6));
      if constexpr (last_rows) last = last > adx ? adx : last;
      previous_end = end.q;
    }
    Lanes l = Sx > 0 ? x0 + first : x0 - last;
    Lanes h = Sx > 0 ? x0 + last : x0 - first;
    if constexpr (last_rows) {
      const int in_last = (ady + lanes) % lanes + 1;  // of the ady + 1 rows
      const Lanes past_edge = (descending ? Lanes{3, 2, 1, 0} : Lanes{0, 1, 2, 3}) >= in_last;
      l = past_edge ? std::numeric_limits<int>::max() : l;
      h = past_edge ? std::numeric_limits<int>::min() : h;
    }
    const Lanes old_l = load(lo + y), old_h = load(hi + y);
    store(lo + y, l < old_l ? l : old_l);
    store(hi + y, h > old_h ? h : old_h);
    end.step();
    y += Sy * lanes;
  };
  for (int left = ady + 1; left > lanes; left -= lanes) rows(std::false_type{});
  rows(std::true_type{});
}

// Edges of fewer rows are walked a row at a time: a vector's setup would cost more.
constexpr int long_edge = 4;

// Widens the spans of the rows an edge crosses to the pixels its Bresenham walk from (x0, y0) to (x1, y1) sets: a
// row at a time for short edges, four rows a vector for long ones. With x the major axis, step i of adx lies on minor
// step ceil((2 ady i - adx) / 2 adx), so the run on minor step k ends at step (adx (2k + 1)) / (2 ady).
void edge_spans(int* lo, int* hi, int x0, int y0, int x1, int y1) {
  const int dx = x1 - x0, dy = y1 - y0;
  // The signs without a branch: an arithmetic shift gives -1 or 0.
  const int sx = (dx >> 31) | 1, sy = (dy >> 31) | 1;
  const int adx = dx * sx, ady = dy * sy;
  if (ady == 0) {
    lo[y0] = std::min({lo[y0], x0, x1});
    hi[y0] = std::max({hi[y0], x0, x1});
    return;
  }
  if (ady < long_edge) {
    if (adx < ady)
      y_major_spans(lo + y0, hi + y0, sx, sy, x0, adx, ady);
    else if (sx > 0)
      x_major_spans<1>(lo + y0, hi + y0, sy, x0, x1, adx, ady);
    else
      x_major_spans<-1>(lo + y0, hi + y0, sy, x0, x1, adx, ady);
    return;
  }
  using Rows = void (*)(int*, int*, int, int, int, int);
  static constexpr Rows rows[] = {edge_rows<1, 1, false>,  edge_rows<1, -1, false>, edge_rows<-1, 1, false>,
                                  edge_rows<-1, -1, false>, edge_rows<1, 1, true>,   edge_rows<1, -1, true>,
                                  edge_rows<-1, 1, true>,   edge_rows<-1, -1, true>};
  rows[4 * (adx >= ady) + 2 * (sx < 0) + (sy < 0)](lo, hi, x0, y0, adx, ady);
}
}  // namespace

// Each row is filled from the leftmost to the rightmost pixel that the Bresenham walks of the edges (the closing
// edge from the last point first, each edge in its own direction) set in it.
void Bitmap::polygon(const int* xs, const int* ys, int n, int col) {
  if (n <= 0) return;
  // The span ends of every row and of lanes - 1 rows either side, which four-row vectors read and write back. Each row
  // is left empty for the next polygon as it is filled, which costs less than emptying a polygon's rows before its
  // edges (their loads closely followed those stores).
  const auto rows = static_cast<std::size_t>(height() + 2 * (lanes - 1));
  if (p->span_lo.size() < rows) {
    p->span_lo.assign(rows, std::numeric_limits<int>::max());
    p->span_hi.assign(rows, std::numeric_limits<int>::min());
  }
  int* const lo = p->span_lo.data() + (lanes - 1);
  int* const hi = p->span_hi.data() + (lanes - 1);
  const auto [low, high] = std::minmax_element(ys, ys + n);
  const int ymin = *low, ymax = *high;
  edge_spans(lo, hi, xs[n - 1], ys[n - 1], xs[0], ys[0]);
  for (int i = 0; i + 1 < n; ++i) edge_spans(lo, hi, xs[i], ys[i], xs[i + 1], ys[i + 1]);
  const Byte c = static_cast<Byte>(col);
  // The rows' start and stride in locals: the fills' stores could alias them.
  Byte* r = row(ymin);
  const long stride = p->stride;
  for (int y = ymin; y <= ymax; ++y, r += stride) {
    fill_span(r + lo[y], static_cast<std::size_t>(hi[y] - lo[y] + 1), c);
    lo[y] = std::numeric_limits<int>::max();
    hi[y] = std::numeric_limits<int>::min();
  }
}
