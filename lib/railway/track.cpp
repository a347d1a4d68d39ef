/*
 * Maps the heading a train enters a piece of plain track with to the heading it leaves by, kind by
 * kind, and hands headings that meet no rail to no_rail.
 */
#include "railway/track.h"

// The buffers stop nothing by themselves: the train runs on in D and only the report warns of them.
Route Track_A::route(HexDir dir) const { return dir == HexDir_D ? rail_to(HexDir_D) : no_rail(dir); }

Route Track_AD::route(HexDir dir) const { return dir == HexDir_A || dir == HexDir_D ? rail_to(dir) : no_rail(dir); }

// A heading points at the edge ahead, so entry is through the opposite edge: heading D comes in at
// A and bends to C; the way back, heading F, comes in at C and leaves by A.
Route Track_AC::route(HexDir dir) const {
  switch (dir) {
    case HexDir_D:
      return rail_to(HexDir_C);
    case HexDir_F:
      return rail_to(HexDir_A);
    default:
      return no_rail(dir);
  }
}

Route Track_AC_DF::route(HexDir dir) const {
  switch (dir) {
    case HexDir_A:
      return rail_to(HexDir_F);
    case HexDir_C:
      return rail_to(HexDir_D);
    case HexDir_D:
      return rail_to(HexDir_C);
    case HexDir_F:
      return rail_to(HexDir_A);
    default:
      return no_rail(dir);
  }
}

Route Track_AD_BE::route(HexDir dir) const {
  return dir == HexDir_C || dir == HexDir_F ? no_rail(dir) : rail_to(dir);
}

Route Track_AD_CE::route(HexDir dir) const {
  switch (dir) {
    case HexDir_A:
    case HexDir_D:
      return rail_to(dir);
    case HexDir_B:
      return rail_to(HexDir_C);
    case HexDir_F:
      return rail_to(HexDir_E);
    default:
      return no_rail(dir);
  }
}
