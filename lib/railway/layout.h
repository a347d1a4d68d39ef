#pragma once
// The placement calls that lay out a railway; the order of the calls is the order of drawing and, for
// points, of their ids.

#include <memory>
#include <vector>

#include "railway/hex_at.h"

// Where the train stands at the start and after the restart key: in (p, q), entered travelling hexdir,
// steps of its 32 done.
struct TrainStart {
  int p = 0;
  int q = 0;
  HexDir hexdir = HexDir_A;
  int steps = 0;
};

// Where the walk that records the routes at start-up begins: a train entering (p, q) travelling hexdir.
struct WalkStart {
  int p = 0;
  int q = 0;
  HexDir hexdir = HexDir_A;
};

class Layout {
 public:
  // Places hex at (p, q) turned by rot; the layout owns it from then on.
  void put(std::unique_ptr<Hex> hex, int p, int q, int rot);
  // Runs of n straights: along p (rails E-B), along q (rails A-D), and along r towards -p +q (rails F-C).
  void straight_p(int p, int q, int n);
  void straight_q(int p, int q, int n);
  void straight_r(int p, int q, int n);

  std::vector<std::unique_ptr<HexAt>> hexs;  // in order of placement
  TrainStart train;
  WalkStart walk;
};

// A train entering hex travelling dir finds a rail under at least one of its settings; the setting is left
// as it was.
bool has_rail(HexAt& hex, HexDir dir);
// A rail in some direction: the hex is track.
bool has_any_rail(HexAt& hex);

// The one built-in railway.
Layout built_in_layout();
