#pragma once
// Platforms and station buildings: they stand beside the track and carry none.

#include "railway/track.h"

class Platform : public Tile {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;
};

class Station : public Platform {
 public:
  explicit Station(int id_) : id(id_) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

  const int id;  // the station's number; its model takes the roof colour from it
};
