#include "railway/points.h"

namespace {

// Points ids are never reused, so every points piece of the process has its own.
int config_id_next = 0;

// The route through a branch edge: taken whatever the setting, derailing unless set for that branch.
Route branch(HexDir exit, bool set_for_it) { return {exit, !set_for_it}; }

}  // namespace

Points::Points(int n_configs_) : config_id(config_id_next++), n_configs(n_configs_) {}

// A train through the common edge A (entering D) never derails: it takes whichever route is set.
Route Track_AD_AC::route(HexDir dir) const {
  switch (dir) {
    case HexDir_A:
      return branch(HexDir_A, get_config() == 0);
    case HexDir_D:
      return rail_to(get_config() == 0 ? HexDir_D : HexDir_C);
    case HexDir_F:
      return branch(HexDir_A, get_config() == 1);
    default:
      return no_rail(dir);
  }
}

Route Track_AD_AE::route(HexDir dir) const {
  switch (dir) {
    case HexDir_A:
      return branch(HexDir_A, get_config() == 0);
    case HexDir_B:
      return branch(HexDir_A, get_config() == 1);
    case HexDir_D:
      return rail_to(get_config() == 0 ? HexDir_D : HexDir_E);
    default:
      return no_rail(dir);
  }
}

Route Track_AC_AE::route(HexDir dir) const {
  switch (dir) {
    case HexDir_B:
      return branch(HexDir_A, get_config() == 1);
    case HexDir_D:
      return rail_to(get_config() == 0 ? HexDir_C : HexDir_E);
    case HexDir_F:
      return branch(HexDir_A, get_config() == 0);
    default:
      return no_rail(dir);
  }
}

// Each of the three entries has two ways out: one route for one setting, the other for the remaining two,
// of which one runs against the train. A setting outside 0 to 2 derails every entry.
Route Track_AC_AE_CE::route(HexDir dir) const {
  const int config = get_config();
  const bool valid = config >= 0 && config <= 2;
  switch (dir) {
    case HexDir_B:
      return config == 1 ? rail_to(HexDir_C) : branch(HexDir_A, valid && config != 0);
    case HexDir_D:
      return config == 2 ? rail_to(HexDir_E) : branch(HexDir_C, valid && config != 1);
    case HexDir_F:
      return config == 0 ? rail_to(HexDir_A) : branch(HexDir_E, valid && config != 2);
    default:
      return no_rail(dir);
  }
}
