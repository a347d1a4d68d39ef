#pragma once
// Ground tiles and the track pieces without settings. Each pair of letters in a kind's name is one run of
// rail between those two edges: a straight for opposite edges, a 60 degree curve for edges two apart.

#include "railway/hex.h"

// Flat ground.
class Tile : public Hex {
 public:
  static constexpr double szTile = 0.95;  // drawn a little smaller than the cell, leaving a gap
  static constexpr double zTileTop = 0.1;
  static constexpr double zTileBot = -0.0;
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;
};

// Common base of the track pieces; drawn as a tile unless a kind draws more.
class Track : public Tile {
 public:
  static constexpr double szTrack = 0.9;
  static constexpr double zTrackTop = 0.11;
  static constexpr double zTrackBot = 0.1;
  static constexpr int n_sect = 4;
};

// A single rail from edge A ending in buffers.
class Track_A : public Track {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;
  bool enter_will_hit_buffer(HexDir dir) const override { return dir == HexDir_D; }

 protected:
  Route route(HexDir dir) const override;
};

class Track_AD : public Track {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};

class Track_AC : public Track {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};

class Track_AC_DF : public Track {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};

// Two straights crossing.
class Track_AD_BE : public Track {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};

// A straight crossed by a curve.
class Track_AD_CE : public Track {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};
