#include "render/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "render/font.h"

int bitmap_stride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

PrimBitmap::PrimBitmap(int w, int h, int bpp, Byte* caller_data) : zef{w, h, bpp}, stride(bitmap_stride(w, bpp)) {
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
  if (caller_data) {
    data = caller_data;
    std::memset(data, 0, size);
  } else {
    owned.assign(size, 0);
    data = owned.data();
  }
}

Bitmap::Bitmap() : Bitmap(1, 1, 24) {}

Bitmap::Bitmap(int w, int h, int bpp, Byte* data) : p(std::make_shared<PrimBitmap>(w, h, bpp, data)) {}

void Bitmap::get_zef_internals(ZEF*& zef, ZEFRGB*& zefrgb, Byte*& data) const {
  zef = &p->zef;
  zefrgb = p->zefrgb.data();
  data = p->data;
}

static Byte channel(double v) { return static_cast<Byte>(static_cast<int>(v * 255)); }

void Bitmap::set_pal(int i, const Rgb& rgb) { p->zefrgb[i] = ZEFRGB{channel(rgb.r), channel(rgb.g), channel(rgb.b)}; }

Rgb Bitmap::get_pixel(int x, int y) const {
  const Byte* r = row(y);
  int index = 0;
  switch (bpp()) {
    case 1: index = (r[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (x % 2 == 0) ? r[x / 2] >> 4 : r[x / 2] & 0x0F; break;
    case 24: return Rgb{r[3 * x + 2] / 255.0, r[3 * x + 1] / 255.0, r[3 * x] / 255.0};
    default: index = r[x]; break;
  }
  const ZEFRGB& c = p->zefrgb[index];
  return Rgb{c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

void Bitmap::set_pixel(int x, int y, int index) {
  Byte* r = row(y);
  switch (bpp()) {
    case 1: {
      const Byte bit = static_cast<Byte>(0x80 >> (x % 8));
      r[x / 8] = index ? (r[x / 8] | bit) : (r[x / 8] & ~bit);
      break;
    }
    case 4:
      r[x / 2] = (x % 2 == 0) ? static_cast<Byte>((r[x / 2] & 0x0F) | ((index & 0x0F) << 4))
                              : static_cast<Byte>((r[x / 2] & 0xF0) | (index & 0x0F));
      break;
    case 8: r[x] = static_cast<Byte>(index); break;
    default: break;
  }
}

void Bitmap::set_pixel(int x, int y, const Rgb& rgb) {
  if (bpp() != 24) return;
  Byte* px = row(y) + 3 * x;
  px[0] = channel(rgb.b);
  px[1] = channel(rgb.g);
  px[2] = channel(rgb.r);
}

void Bitmap::set_pixel(int x, int y, int w, int h, const Rgb& rgb) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set_pixel(i, j, rgb);
}

void Bitmap::clear(int col) {
  std::memset(p->data, col & 0xFF, static_cast<std::size_t>(p->stride) * static_cast<std::size_t>(height()));
}

void Bitmap::plot_clipped(int x, int y, int col) {
  if (x >= 0 && x < width() && y >= 0 && y < height()) plot(x, y, col);
}

void Bitmap::rect(int x0, int y0, int x1, int y1, int col) {
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) std::memset(row(y) + x0, col & 0xFF, static_cast<std::size_t>(x1 - x0));
}

void Bitmap::rect_clipped(int x0, int y0, int x1, int y1, int col) {
  if (x0 < width() && x1 > 0 && y0 < height() && y1 > 0)
    rect(std::max(x0, 0), std::max(y0, 0), std::min(x1, width()), std::min(y1, height()), col);
}

// The Bresenham walk of lines (polygon edges take its pixels a row at a time): visit(x, y) for each of the M + 1
// pixels.
template <typename Visit>
static void bresenham(int x0, int y0, int x1, int y1, Visit visit) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
  const int adx = dx * sx, ady = dy * sy;
  int x = x0, y = y0;
  visit(x, y);
  if (adx >= ady) {
    int d = 2 * ady - adx;
    for (int i = 0; i < adx; ++i) {
      x += sx;
      if (d > 0) {
        y += sy;
        d -= 2 * adx;
      }
      d += 2 * ady;
      visit(x, y);
    }
  } else {
    int d = 2 * adx - ady;
    for (int i = 0; i < ady; ++i) {
      y += sy;
      if (d > 0) {
        x += sx;
        d -= 2 * ady;
      }
      d += 2 * adx;
      visit(x, y);
    }
  }
}

void Bitmap::line(int x0, int y0, int x1, int y1, int col) {
  bresenham(x0, y0, x1, y1, [&](int x, int y) { plot(x, y, col); });
}

void Bitmap::line_clipped(double x0, double y0, double x1, double y1, int col) {
  const double xmax = width() - 1, ymax = height() - 1;
  auto outcode = [&](double x, double y) {
    int c = 0;
    if (x < 0) c = 4;
    else if (x > xmax) c = 8;
    if (y < 0) c += 2;
    else if (y > ymax) c += 1;
    return c;
  };
  int c0 = outcode(x0, y0), c1 = outcode(x1, y1);
  if (c0 & c1) return;
  while (c0 | c1) {
    const bool first = c0 != 0;
    const int c = first ? c0 : c1;
    double x = 0, y = 0;
    if (c & 4 || c & 8) {
      x = (c & 4) ? 0.0 : xmax;
      y = y0 + (x - x0) / (x1 - x0) * (y1 - y0);
    } else {
      y = (c & 2) ? 0.0 : ymax;
      x = x0 + (y - y0) / (y1 - y0) * (x1 - x0);
    }
    if (first) {
      x0 = x, y0 = y, c0 = outcode(x0, y0);
    } else {
      x1 = x, y1 = y, c1 = outcode(x1, y1);
    }
    if (c0 & c1) return;
  }
  line(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), col);
}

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
// row at a time for short edges, four rows a vector for long ones. With x the major axis, step i of adx lies on minor step ceil((2 ady i - adx) / 2 adx), so the run
// on minor step k ends at step (adx (2k + 1)) / (2 ady).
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

namespace {
enum class Side { x_ge, x_le, y_ge, y_le };

// One Sutherland-Hodgman pass against a single boundary; a point on the boundary is inside.
void edge_clip(const std::vector<double>& xs, const std::vector<double>& ys, std::vector<double>& out_xs,
               std::vector<double>& out_ys, double bound, Side side) {
  out_xs.clear();
  out_ys.clear();
  auto inside = [&](double x, double y) {
    switch (side) {
      case Side::x_ge: return x >= bound;
      case Side::x_le: return x <= bound;
      case Side::y_ge: return y >= bound;
      default: return y <= bound;
    }
  };
  auto cross = [&](double x0, double y0, double x1, double y1) {
    if (side == Side::x_ge || side == Side::x_le) {
      out_xs.push_back(bound);
      out_ys.push_back(y0 + (bound - x0) / (x1 - x0) * (y1 - y0));
    } else {
      out_xs.push_back(x0 + (bound - y0) / (y1 - y0) * (x1 - x0));
      out_ys.push_back(bound);
    }
  };
  const std::size_t n = xs.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t prev = (i + n - 1) % n;
    const bool prev_in = inside(xs[prev], ys[prev]), cur_in = inside(xs[i], ys[i]);
    if (prev_in) {
      out_xs.push_back(xs[prev]);
      out_ys.push_back(ys[prev]);
      if (!cur_in) cross(xs[prev], ys[prev], xs[i], ys[i]);
    } else if (cur_in) {
      cross(xs[prev], ys[prev], xs[i], ys[i]);
    }
  }
}
}  // namespace

void Bitmap::polygon_clipped(const double* xs, const double* ys, int n, int col) {
  if (n <= 0) return;
  auto& ax = p->clip_xs[0];
  auto& ay = p->clip_ys[0];
  auto& bx = p->clip_xs[1];
  auto& by = p->clip_ys[1];
  ax.assign(xs, xs + n);
  ay.assign(ys, ys + n);
  edge_clip(ax, ay, bx, by, 0.0, Side::x_ge);
  edge_clip(bx, by, ax, ay, width() - 1, Side::x_le);
  edge_clip(ax, ay, bx, by, 0.0, Side::y_ge);
  edge_clip(bx, by, ax, ay, height() - 1, Side::y_le);
  auto& ix = p->int_xs;
  auto& iy = p->int_ys;
  ix.resize(ax.size());
  iy.resize(ay.size());
  for (std::size_t i = 0; i < ax.size(); ++i) {
    ix[i] = static_cast<int>(ax[i]);
    iy[i] = static_cast<int>(ay[i]);
  }
  polygon(ix.data(), iy.data(), static_cast<int>(ix.size()), col);
}

namespace {
// Codes without a glyph are set as blank cells.
const Byte* glyph_of(char c) {
  const int code = static_cast<unsigned char>(c);
  return (code >= 32 && code <= 127) ? kv_font.data() + (code - 32) * 64 : kv_font.data();
}

constexpr std::uint64_t each_byte = 0x0101010101010101u;

// One glyph row onto the 8 pixels from out: ink to col, background to bg, or left alone when bg is -1. The
// glyph's bytes are 0 or 1, so times 0xFF they are a byte mask.
void glyph_row(const Byte* glyph_bytes, Byte* out, int col, int bg) {
  std::uint64_t ink = 0, back = 0;
  std::memcpy(&ink, glyph_bytes, 8);
  ink *= 0xFF;
  if (bg == -1) std::memcpy(&back, out, 8);
  else back = (static_cast<unsigned>(bg) & 0xFF) * each_byte;
  const std::uint64_t row = ((static_cast<unsigned>(col) & 0xFF) * each_byte & ink) | (back & ~ink);
  std::memcpy(out, &row, 8);
}

// The character cell whose lower-left pixel is (x, y), wholly inside the bitmap.
void print_cell(Bitmap& b, int x, int y, const Byte* glyph, int col, int bg) {
  for (int r = 0; r < 8; ++r) glyph_row(glyph + r * 8, b.row(y + 7 - r) + x, col, bg);
}
}  // namespace

void Bitmap::print(int x, int y, const char* text, int col, int bg) {
  for (; *text; ++text, x += 8) print_cell(*this, x, y, glyph_of(*text), col, bg);
}

void Bitmap::print_clipped(int x, int y, const char* text, int col, int bg) {
  for (; *text; ++text, x += 8) {
    const Byte* glyph = glyph_of(*text);
    if (x >= 0 && x + 8 <= width() && y >= 0 && y + 8 <= height()) {
      print_cell(*this, x, y, glyph, col, bg);
      continue;
    }
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) {
        if (glyph[r * 8 + k]) plot_clipped(x + k, y + 7 - r, col);
        else if (bg != -1) plot_clipped(x + k, y + 7 - r, bg);
      }
  }
}
