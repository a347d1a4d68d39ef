#pragma once
// The root of everything that can be drawn.

#include "render/oplist.h"

class Thing {
 public:
  Thing() = default;
  Thing(const Thing&) = delete;
  Thing& operator=(const Thing&) = delete;
  virtual ~Thing() = default;

  // The model in the thing's own frame, as a new list; a thing without a model draws nothing.
  virtual WireOpList get_wireframe() const { return {}; }
  virtual PolygonOpList get_polygon() const { return {}; }
};
