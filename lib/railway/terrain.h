#pragma once
// Terrain pieces: flat water or sand, pointed peaks and flat-topped mesas, each shaped by outlines.
// None carries track; the outlines are shared and outlive every piece.

#include "railway/hex.h"
#include "railway/models/outline_fit.h"
#include "railway/outline.h"

class Lake : public Hex {
 public:
  Lake(const Outline& outline_, double z_, int col_)
      : outline(fitting_outline(outline_, lake_max_points, "lake")), z(z_), col(col_) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

  const Outline& outline;
  const double z;  // water level
  const int col;   // palette index of the surface
};

class Peak : public Hex {
 public:
  Peak(int p_peak_, int q_peak_, int z_peak_, const Outline& outline_, int col_)
      : p_peak(p_peak_),
        q_peak(q_peak_),
        z_peak(z_peak_),
        outline(fitting_outline(outline_, peak_max_points, "peak")),
        col(col_) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

  const int p_peak;  // the summit's grid offset and height
  const int q_peak;
  const int z_peak;
  const Outline& outline;  // the foot
  const int col;           // first of three side colours
};

class Mesa : public Hex {
 public:
  Mesa(double z_top_, const Outline& outline_top_, const Outline& outline_, int col_)
      : z_top(z_top_), outline_top(outline_top_), outline(fitting_mesa_foot(outline_, outline_top_)), col(col_) {}
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

  const double z_top;
  const Outline& outline_top;
  const Outline& outline;  // the foot
  const int col;           // first of three side colours; the top uses col + 3
};
