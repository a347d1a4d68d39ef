#pragma once
// A run of track recorded by the path walk: from a start cell, entered in a direction under one setting,
// through n_hexes cells to the first position after the run.

#include <ostream>
#include <span>

#include "railway/grid.h"

struct Path {
  Path(int p_start, int q_start, HexDir hexdir_start, int config_start, int n_hexes, int p_end, int q_end,
       HexDir hexdir_end, bool render_fast, bool render_reverse);

  int id;  // from a process-wide counter, in order of construction
  int p_start;
  int q_start;
  HexDir hexdir_start;  // the direction in which the train enters the start cell
  int config_start;     // the start cell's setting the run holds for; 0 when it is not points
  int n_hexes;          // the start cell included
  int p_end;            // may hold no cell
  int q_end;
  HexDir hexdir_end;
  bool render_fast;
  bool render_reverse;
};

// One line's worth, without the newline.
std::ostream& operator<<(std::ostream& out, const Path& path);

// The start-up listing: an "adding " line per path, in order, each flushed as it is written.
void list_paths(std::span<const Path> paths, std::ostream& out);
