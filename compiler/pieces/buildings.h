#pragma once
// Platforms and station buildings: they stand beside the track and carry none.

#include "compiler/pieces/track.h"

class Platform : public Tile {};

class Station : public Platform {
 public:
  explicit Station(int id_) : id(id_) {}

  const int id;  // the station's number; its model takes the roof colour from it
};
