/*
 * Checks the point counts of outlines before models use them, handing a fitting one back by
 * reference and ending the program with status 1 and a message on stderr otherwise.
 */
#include "railway/models/outline_fit.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void reject(const char* what) {
  std::fprintf(stderr, "velmora: %s\n", what);
  std::exit(1);
}
}  // namespace

const Outline& fitting_outline(const Outline& outline, int max_points, const char* piece) {
  char why[160];
  if (outline.n() < 3) {
    std::snprintf(why, sizeof why, "a %s outline needs at least 3 points, not %d", piece, outline.n());
    reject(why);
  }
  if (outline.n() > max_points) {
    std::snprintf(why, sizeof why,
                  "a %s outline of %d points is too long: its model can reach at most %d in the display list's "
                  "32-vertex window",
                  piece, outline.n(), max_points);
    reject(why);
  }
  return outline;
}

// The foot may have as many points as the top but no more, and is then held to the mesa's own
// limit and the minimum of 3.
const Outline& fitting_mesa_foot(const Outline& foot, const Outline& top) {
  if (top.n() < foot.n()) {
    char why[160];
    std::snprintf(why, sizeof why, "a mesa top of %d points is shorter than its foot of %d", top.n(), foot.n());
    reject(why);
  }
  return fitting_outline(foot, mesa_max_points, "mesa");
}
