/*
 * Steps between hexagonal cells by table: from (2, 3), direction 2 leads to (3, 2).
 */
#include "railway/grid.h"

#include <array>

void travel(HexDir dir, int& p, int& q) {
  struct Step {
    int dp, dq;
  };
  static constexpr std::array<Step, 6> steps{{{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}}};
  if (dir < 0 || dir >= 6) {
    return;
  }
  p += steps[dir].dp;
  q += steps[dir].dq;
}
