/*
 * Appends placed hexes to a layout and finds out whether a hex gives a train a rail in a given
 * direction. Each placement, single or part of a run, ends in put, which wraps the piece with its
 * cell and turn and adds it at the end of hexs. The built-in railway is one fixed sequence of such
 * calls, with the starts of the train and the walk set beside them.
 */
#include "railway/layout.h"

#include "chip/scene_colours.h"
#include "railway/buildings.h"
#include "railway/points.h"
#include "railway/terrain.h"

void Layout::put(std::unique_ptr<Hex> hex, int p, int q, int rot) {
  hexs.push_back(std::make_unique<HexAt>(std::move(hex), p, q, rot));
}

// The run takes the n cells from p to p + n - 1: (7, 2, 4) fills (7, 2) to (10, 2). An n of zero
// or less places nothing.
void Layout::straight_p(int p, int q, int n) {
  for (int i = 0; i < n; ++i) {
    put(std::make_unique<Track_AD>(), p + i, q, 2);
  }
}

void Layout::straight_q(int p, int q, int n) {
  for (int i = 0; i < n; ++i) {
    put(std::make_unique<Track_AD>(), p, q + i, 0);
  }
}

// Here p falls as q rises, so (3, 3, 2) fills (3, 3) and then (2, 4).
void Layout::straight_r(int p, int q, int n) {
  for (int i = 0; i < n; ++i) {
    put(std::make_unique<Track_AD>(), p - i, q + i, 1);
  }
}

// Tries the settings from 0 up until one lets the train in without derailing, which is why hex
// can't be const. A hex that reports no settings gives false.
bool has_rail(HexAt& hex, HexDir dir) {
  const int setting = hex.get_config();
  bool found = false;
  for (int config = 0; config < hex.get_n_configs() && !found; ++config) {
    hex.set_config(config);
    found = !hex.enter_will_derail(dir);
  }
  // The search leaves the hex at the last setting tried, whether it found a rail or not, so this
  // has to run on both outcomes.
  hex.set_config(setting);
  return found;
}

bool has_any_rail(HexAt& hex) {
  for (int d = HexDir_A; d <= HexDir_F; ++d) {
    if (has_rail(hex, static_cast<HexDir>(d))) return true;
  }
  return false;
}

namespace {

template <class Piece, class... Args>
std::unique_ptr<Hex> make(Args&&... args) {
  return std::make_unique<Piece>(std::forward<Args>(args)...);
}

}  // namespace

// A main line along q = 2 with a bypass, a ladder of points into five sidings ending in buffers, loops to
// the north and west, three stations, lakes and hills.
Layout built_in_layout() {
  Layout l;
  // The train stands on the bypass, in the first cell of the run (8, 1) to (10, 1); the walk
  // starts on the main line at (7, 2).
  l.train = {8, 1, HexDir_B, 0};
  l.walk = {7, 2, HexDir_B};
  l.straight_p(7, 2, 4);
  l.put(make<Track_AD_AC>(), 11, 2, 5);  // points 0
  l.straight_p(12, 2, 1);
  l.put(make<Track_AD_AC>(), 13, 2, 2);  // points 1
  l.straight_q(13, 3, 3);
  l.put(make<Track_AC>(), 13, 6, 3);
  l.straight_r(12, 7, 2);
  l.put(make<Track_AC_AE_CE>(), 10, 9, 0);  // points 2
  l.straight_p(6, 9, 4);
  l.put(make<Track_AD_BE>(), 5, 9, 0);
  l.straight_p(2, 9, 3);
  l.put(make<Track_AC>(), 1, 9, 5);
  l.put(make<Track_AD_AE>(), 1, 8, 3);  // points 3
  l.straight_q(1, 6, 2);
  l.put(make<Track_AC>(), 1, 5, 0);
  l.straight_r(3, 3, 2);
  l.put(make<Track_AC>(), 4, 2, 1);
  l.straight_p(5, 2, 1);
  l.put(make<Track_AD_AE>(), 6, 2, 2);  // points 4
  l.straight_p(2, 8, 3);
  l.put(make<Track_AC>(), 5, 8, 2);
  l.straight_q(5, 10, 2);
  l.put(make<Track_AC>(), 5, 12, 5);
  l.straight_p(6, 12, 3);
  l.put(make<Track_AC>(), 9, 12, 4);
  l.put(make<Track_AC_AE>(), 10, 11, 3);  // points 5
  l.straight_q(10, 10, 1);
  l.put(make<Station>(0), 6, 13, 2);
  l.put(make<Platform>(), 7, 13, 2);
  l.put(make<Track_AC>(), 7, 1, 1);
  l.straight_p(8, 1, 3);
  l.put(make<Track_AC>(), 11, 1, 2);
  l.put(make<Station>(1), 9, 0, 5);
  l.put(make<Platform>(), 10, 0, 5);
  l.straight_p(14, 2, 7);
  l.put(make<Track_AD_AC>(), 21, 2, 2);  // points 6
  l.straight_q(21, 3, 7);
  l.put(make<Track_AC>(), 21, 10, 3);
  l.put(make<Track_AC>(), 20, 11, 4);
  l.straight_p(11, 11, 9);
  l.put(make<Platform>(), 20, 5, 3);
  l.put(make<Station>(2), 20, 6, 3);
  l.put(make<Platform>(), 20, 7, 3);
  l.straight_p(22, 2, 1);
  // The ladder goes along q = 2 with p rising, so the ids rise with p; the curve at p = 27 ends
  // it. Each of the five columns then gets straights from q = 3 to 7 and a buffer at q = 8.
  for (int p = 23; p <= 26; ++p) {
    l.put(make<Track_AD_AC>(), p, 2, 2);  // points 7 to 10
  }
  l.put(make<Track_AC>(), 27, 2, 2);
  for (int p = 23; p <= 27; ++p) {
    l.straight_q(p, 3, 5);
  }
  for (int p = 23; p <= 27; ++p) {
    l.put(make<Track_A>(), p, 8, 3);
  }
  l.put(make<Lake>(outline_round2, 0.01, colour::water), 9, 5, 0);
  l.put(make<Lake>(outline_round2, 0.01, colour::water), 10, 6, 0);
  l.put(make<Mesa>(2, outline_round0p3, outline_round, colour::hill_side), 4, 4, 0);
  l.put(make<Peak>(0, 0, 3, outline_tri2, colour::hill_side), 1, 1, 0);
  l.put(make<Mesa>(1.5, outline_bar0p7, outline_bar, colour::hill_side), 17, 5, 0);
  l.put(make<Mesa>(2, outline_bar0p3, outline_bar, colour::hill_side), 16, 7, 0);
  l.put(make<Mesa>(2.5, outline_bar0p3, outline_bar, colour::hill_side), 14, 14, 0);
  l.put(make<Lake>(outline_sea, 0.01, colour::water), 0, -3, 3);
  l.put(make<Lake>(outline_sand, 0.02, colour::sand), 0, -5, 0);
  return l;
}
