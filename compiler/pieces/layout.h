#pragma once
// The placement calls that lay out a railway; the order of the calls is the order of drawing and, for
// points, of their ids.

#include <memory>
#include <vector>

#include "compiler/pieces/hex_at.h"

class Layout {
 public:
  // Places hex at (p, q) turned by rot; the layout owns it from then on.
  void put(std::unique_ptr<Hex> hex, int p, int q, int rot);
  // Runs of n straights: along p (rails E-B), along q (rails A-D), and along r towards -p +q (rails F-C).
  void straight_p(int p, int q, int n);
  void straight_q(int p, int q, int n);
  void straight_r(int p, int q, int n);

  std::vector<std::unique_ptr<HexAt>> hexs;  // in order of placement
};

// The one built-in railway.
Layout built_in_layout();
