/*
 * Cuts lines and polygons to the picture before handing them to the unclipped drawing calls, which
 * expect every pixel inside. Lines have their outside ends moved to the border one at a time;
 * polygons pass through four one-sided cuts. Both work in doubles and truncate to whole pixels
 * only at the end.
 */
#include "render/bitmap.h"

#include <vector>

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
  // A shared bit puts both ends beyond the same border, so nothing is visible.
  if (c0 & c1) return;
  while (c0 | c1) {
    const bool first = c0 != 0;
    const int c = first ? c0 : c1;
    double x = 0, y = 0;
    if (c & 4 || c & 8) {
      x = (c & 4) ? 0.0 : xmax;
      // x1 - x0 is not zero here, as only one end lies beyond this border. From (-10, 0) to (10,
      // 20), the cut at x = 0 gives y = 0 + 10 / 20 * 20 = 10.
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
      // The bound is stored exactly rather than computed, so rounding cannot push the new point
      // back outside.
      out_xs.push_back(bound);
      out_ys.push_back(y0 + (bound - x0) / (x1 - x0) * (y1 - y0));
    } else {
      out_xs.push_back(x0 + (bound - y0) / (y1 - y0) * (x1 - x0));
      out_ys.push_back(bound);
    }
  };
  const std::size_t n = xs.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Vertex 0 is paired with the last one, which closes the outline.
    const std::size_t prev = (i + n - 1) % n;
    const bool prev_in = inside(xs[prev], ys[prev]), cur_in = inside(xs[i], ys[i]);
    if (prev_in) {
      out_xs.push_back(xs[prev]);
      out_ys.push_back(ys[prev]);
      // The previous vertex goes out before the crossing, keeping the outline's order.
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
  // Each pass reads what the last one wrote, swapping the two buffer pairs; after four passes the
  // result is back in ax and ay.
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
