#pragma once
// The walk over a polygon list's operations, and the one a render keeps for the next.
#include <array>
#include <cstddef>
#include <vector>

#include "render/matrix.h"
#include "render/partition.h"
#include "render/same_bytes.h"
#include "render/xyz.h"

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
