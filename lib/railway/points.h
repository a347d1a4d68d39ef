#pragma once
// Points (switches): track pieces whose routing depends on a setting the user can throw.

#include "railway/track.h"

class Points : public Track {
 public:
  int get_config_id() const override { return config_id; }
  int get_n_configs() const override { return n_configs; }
  int get_config() const override { return config; }
  // Stored as given; callers pass 0 to get_n_configs() - 1.
  void set_config(int new_config) override { config = new_config; }

 protected:
  explicit Points(int n_configs);

 private:
  int config_id;  // taken in construction order from a process-wide counter, from 0
  int config = 0;
  int n_configs;
};

// Straight A-D with a curve A-C branching off; setting 0 straight, 1 curve.
class Track_AD_AC : public Points {
 public:
  Track_AD_AC() : Points(2) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};

// Straight A-D with a curve A-E branching off; setting 0 straight, 1 curve.
class Track_AD_AE : public Points {
 public:
  Track_AD_AE() : Points(2) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};

// Curves A-C and A-E; setting 0 A-C, 1 A-E.
class Track_AC_AE : public Points {
 public:
  Track_AC_AE() : Points(2) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};

// Three-way points with curves A-C, C-E and A-E; settings 0, 1, 2 in that order.
class Track_AC_AE_CE : public Points {
 public:
  Track_AC_AE_CE() : Points(3) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

 protected:
  Route route(HexDir dir) const override;
};
