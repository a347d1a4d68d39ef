#pragma once
// The vehicles: the locomotive and a carriage, built from a shared chassis, wheel and side windows. Each is
// modelled in its own frame: origin on the ground under the middle of the chassis, +y forwards (the
// locomotive's chimney end), x across, z up; the wheels touch z = 0.

#include "railway/thing.h"

class RollingStock : public Thing {
 public:
  // The chassis box.
  void base(WireOpList& ol) const;
  void base(PolygonOpList& ol) const;
  // One wheel, a cylinder across the vehicle centred on the x axis.
  void wheel(WireOpList& ol) const;
  void wheel(PolygonOpList& ol) const;
  // A pair of side windows centred on y = 0, standing just outside the body sides.
  void window(WireOpList& ol) const;
  void window(PolygonOpList& ol) const;
};

class Train : public RollingStock {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;
};

class Carriage : public RollingStock {
 public:
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;
};
