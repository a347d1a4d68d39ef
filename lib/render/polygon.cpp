// The polygon renderer: the walk over a list's operations (culling, colour, clipping) that gives the partition its
// records, and the caches that let a render resume a kept walk or redo kept fills.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "render/bitmap.h"
#include "render/kept_fills.h"
#include "render/kept_walk.h"
#include "render/oplist.h"
#include "render/partition.h"
#include "render/polygon_clip.h"
#include "render/view.h"

int PolygonOpList::render(const View& view, Bitmap& bitmap, const Xyz& light, double shades) const {
  Bitmap* const one[] = {&bitmap};
  return render(view, one, light, shades);
}

// Returns 0 before anything is drawn if one of the bitmaps is under 1 by 1 or not 8 bits per
// pixel; otherwise 1, even when no polygon is visible.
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
    // The walk takes its position from w, so the loop below has no start of its own and continues
    // wherever w.at stands.
    kept->walk.resume(sight, w, partition);
  }
  const std::span<const OpRun> all_runs = runs();
  const std::span<const Op> all_ops = ops();
  for (; w.at < all_ops.size(); ++w.at) {
    // Keeps the state before the operation at w.at is handled, and not inside a run already
    // entered: with unchanged at 10 and a run over 8 to 13, that is at 14.
    if (keep_walk && w.at >= unchanged && (w.next_run == 0 || all_runs[w.next_run - 1].end <= w.at)) {
      kept->walk.keep(sight, w, partition);
      keep_walk = false;
    }
    if (w.next_run < all_runs.size() && all_runs[w.next_run].first == w.at) {
      const OpRun& run = all_runs[w.next_run++];
      if (out_of_view(run, v, affine)) {
        // Passed over whole: what follows sees the colour it sets last and its newest vertices.
        if (run.col) w.col = *run.col;
        // The vertices form a ring of 32 slots: from latest 30, a run of 5 vertices leaves latest
        // at 3.
        w.latest = static_cast<int>((static_cast<std::size_t>(w.latest) + run.vertices) & 31);
        const std::size_t newest = std::min<std::size_t>(run.vertices, w.world.size());
        // Goes backwards from the run's end, filling slots 3, 2, 1, 0, 31 in that example;
        // vertices older than the ring holds would have been overwritten anyway.
        for (std::size_t i = run.end, found = 0; found < newest && i-- > run.first;)
          if (all_ops[i].kind() == Op::vertex_kind) {
            const std::size_t s = (static_cast<std::size_t>(w.latest) - found++) & 31;
            w.world[s] = all_ops[i].xyz();
            w.transformed[s] = false;
          }
        // The loop's increment then lands on run.end.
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
      // References count back from the newest vertex, 0 being the newest: with latest 2, reference
      // 5 is slot 29.
      auto slot = [&](int k) { return static_cast<std::size_t>((w.latest - k) & 31); };
      const Xyz &w0 = w.world[slot(r[0])], &w1 = w.world[slot(r[1])], &w2 = w.world[slot(r[2])];
      const Xyz n = (w1 - w0) * (w2 - w1);
      // Written so that a NaN is skipped too, as is a polygon whose first three vertices are in
      // line, since its normal is zero.
      if (!(dot(view.eye - w0, n) > 0)) continue;  // seen from behind or edge-on

      unsigned outside_any = 0, outside_all = ~0u;
      for (int k : r) {
        const std::size_t i = slot(k);
        // Each slot is transformed at first use and then shared by later polygons, until a new
        // vertex clears its flag.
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
      // With 5 references and a turn of 2, the order becomes 3, 4, 0, 1, 2.
      a.clear();
      for (std::size_t j = r.size() - turn; j < r.size(); ++j) a.push_back(w.seen[slot(r[j])]);
      for (std::size_t j = 0; j + turn < r.size(); ++j) a.push_back(w.seen[slot(r[j])]);
      clip(a, b, start);
      if (a.size() < 3) continue;

      const double brightness = dot(n.unit(), l);
      // The cast drops the fraction: colour 16, brightness 0.5 and 15 shades give 23. Faces turned
      // from the light keep the plain colour.
      const int fill = brightness > 0 ? w.col + static_cast<int>(brightness * shades) : w.col;
      const Xyz c = (a[0] - a[1]) * (a[1] - a[2]);
      const Xyz plane = Xyz(-c.x, -c.y, -c.z).unit();
      // This d makes the plane's equation zero at a[0], which split() relies on to tell sides.
      partition.add(a, plane, -dot(plane, a[0]), fill);
    }
  }
  // Reached with the flag still set when no operation qualified, as when the whole list is
  // unchanged.
  if (keep_walk) kept->walk.keep(sight, w, partition);
  if (kept)
    kept->draw(partition, input, bitmaps);
  else if (!partition.is_empty())
    partition.draw();
  return 1;
}
