/*
 * Draws a wireframe op list into one or more 8-bit bitmaps in a single pass over the ops. Vertices
 * are transformed once into a ring of 32, and each edge looks up its two ends there, is clipped in
 * view-volume space and is then drawn through every target's own viewport.
 */
#include <array>
#include <vector>

#include "render/bitmap.h"
#include "render/oplist.h"
#include "render/pixel.h"
#include "render/view.h"

namespace {
// Liang-Barsky test of one half-space, where a point of the segment is inside when t x den >= num;
// narrows [t_enter, t_leave] and says whether the segment can still be visible.
bool clipt(double num, double den, double& t_enter, double& t_leave) {
  // A positive den means the segment is heading inside, so t bounds the entry; a negative one
  // bounds the exit.
  if (den > 0) {
    const double t = num / den;
    if (t > t_leave) return false;
    if (t > t_enter) t_enter = t;
  } else if (den < 0) {
    const double t = num / den;
    if (t < t_enter) return false;
    if (t < t_leave) t_leave = t;
  } else if (num > 0) {
    return false;
  }
  return true;
}

constexpr double z_near = 1e-10;
}  // namespace

int WireOpList::render(const View& view, Bitmap& bitmap) const {
  Bitmap* const one[] = {&bitmap};
  return render(view, one);
}

int WireOpList::render(const View& view, std::span<Bitmap* const> bitmaps) const {
  // All bitmaps are checked before any drawing, so a return of 0 leaves them untouched.
  for (const Bitmap* b : bitmaps)
    if (b->width() < 1 || b->height() < 1 || b->bpp() != 8) return 0;
  const Matrix4 v = view.to_view_volume();
  struct Target {
    Bitmap* bitmap;
    int w, h;
    Matrix4 viewport;
  };
  std::vector<Target> targets;
  for (Bitmap* b : bitmaps) targets.push_back({b, b->width(), b->height(), to_viewport(b->width(), b->height())});

  std::array<Xyz, 32> ring{};  // the 32 newest vertices in view-volume space
  int latest = 0;
  int col = 0;
  for (const Op& op : ops()) {
    switch (op.kind()) {
      case Op::col_kind:
        col = op.col();
        break;
      case Op::vertex_kind:
        latest = (latest + 1) & 31;
        ring[latest] = v * op.xyz();
        break;
      case Op::edge_kind: {
        // The mask wraps negative differences: latest 2 and reference 5 give slot 29.
        const Xyz& p = ring[(latest - op.from()) & 31];
        const Xyz& q = ring[(latest - op.to()) & 31];
        const Xyz d = q - p;
        double t_enter = 0, t_leave = 1;
        // From p = (-3, 0, 1) to q = (3, 0, 1) the first test gives t_enter = 2/6 and the second
        // t_leave = 4/6, leaving x from -1 to 1.
        if (!clipt(-(p.x + p.z), d.x + d.z, t_enter, t_leave) ||
            !clipt(-(p.z - p.x), d.z - d.x, t_enter, t_leave) ||
            !clipt(-(p.y + p.z), d.y + d.z, t_enter, t_leave) ||
            !clipt(-(p.z - p.y), d.z - d.y, t_enter, t_leave) || !clipt(-(p.z - z_near), d.z, t_enter, t_leave))
          break;
        Xyz start = p, end = q;
        // Both cuts measure from the unclipped p, and an end that needs no cut keeps its exact
        // coordinates.
        if (t_leave < 1) end = p + d * t_leave;
        if (t_enter > 0) start = p + d * t_enter;
        for (const Target& t : targets) {
          const Xyz s = t.viewport * start, e = t.viewport * end;
          t.bitmap->line(to_pixel(s.x, t.w - 1), to_pixel(s.y, t.h - 1), to_pixel(e.x, t.w - 1),
                         to_pixel(e.y, t.h - 1), col);
        }
        break;
      }
      case Op::polygon_kind:
        break;
    }
  }
  return 1;
}
