#include "railway/models/rolling_stock.h"

#include <span>

#include "chip/scene_colours.h"
#include "render/polyh.h"
#include "render/wireh.h"

// Every part is built in a list of its own and moved before it is appended, so its vertex references stay
// within its own vertices.

namespace {
constexpr int n_steps = 20;  // around every cylinder

// Chassis, carriage body and locomotive cab, as boxes.
constexpr double base_x0 = -0.1, base_x1 = 0.1, base_y0 = -0.6, base_y1 = 0.6, base_z0 = 0.2, base_z1 = 0.5;
constexpr double body_x0 = -0.2, body_x1 = 0.2, body_y0 = -0.6, body_y1 = 0.6, body_z0 = 0.4, body_z1 = 1.1;
constexpr double cab_y1 = -0.2;  // the cab is the back of a body; the boiler carries on from here

// Boiler along y and chimney along z.
constexpr double boiler_r = 0.25, boiler_y0 = -0.2, boiler_y1 = 0.5;
const Xyz boiler_axis(0, 0, 0.65);
constexpr double chimney_r = 0.1, chimney_z0 = 0.8, chimney_z1 = 1.2;
const Xyz chimney_axis(0, 0.4, 0);

constexpr double wheel_r = 0.2, wheel_x0 = -0.04, wheel_x1 = 0.04;
const Xyz train_wheels[] = {{-0.15, 0.3, 0.2}, {0.15, 0.3, 0.2}, {-0.15, -0.4, 0.2}, {0.15, -0.4, 0.2}};
const Xyz carriage_wheels[] = {{-0.15, 0.35, 0.2}, {0.15, 0.35, 0.2}, {-0.15, -0.35, 0.2}, {0.15, -0.35, 0.2}};

template <typename List>
void append_moved(List& ol, const List& part, std::span<const Xyz> places) {
  for (const Xyz& place : places) ol += part.trans(place);
}

// The side windows, 0.001 outside the body sides at x = -0.2 and 0.2; each pane's corners run from
// (y_first, z 0.8) up, across to y_last and down, so that listed backwards they face outward.
struct Pane {
  double x, y_first, y_last;
};
constexpr Pane panes[] = {{-0.201, -0.1, 0.1}, {0.201, 0.1, -0.1}};

template <typename List>
void pane_corners(List& ol, const Pane& pane) {
  ol.vertex({pane.x, pane.y_first, 0.8}).vertex({pane.x, pane.y_first, 1.0});
  ol.vertex({pane.x, pane.y_last, 1.0}).vertex({pane.x, pane.y_last, 0.8});
}
}  // namespace

void RollingStock::base(WireOpList& ol) const { cuboid(ol, base_x0, base_x1, base_y0, base_y1, base_z0, base_z1); }

void RollingStock::base(PolygonOpList& ol) const {
  // The chassis's ends take the body's shade of red.
  cuboid(ol, base_x0, base_x1, base_y0, base_y1, base_z0, base_z1, colour::chassis_side, colour::body_end,
         colour::chassis_top);
}

void RollingStock::wheel(WireOpList& ol) const {
  ol.col(colour::wheel_rim);
  x_ell_cyl(ol, wheel_r, wheel_r, wheel_x0, wheel_x1, n_steps);
}

void RollingStock::wheel(PolygonOpList& ol) const {
  ol.col(colour::wheel_rim);
  x_ell_cyl(ol, wheel_r, wheel_r, wheel_x0, wheel_x1, n_steps);
  ol.col(colour::wheel_face);
  x_ell_bot(ol, wheel_r, wheel_r, wheel_x0, n_steps);
  x_ell_top(ol, wheel_r, wheel_r, wheel_x1, n_steps);
}

void RollingStock::window(WireOpList& ol) const {
  ol.col(colour::window);
  for (const Pane& pane : panes) {
    pane_corners(ol, pane);
    ol.edge(0, 1).edge(1, 2).edge(2, 3).edge(3, 0);
  }
}

void RollingStock::window(PolygonOpList& ol) const {
  ol.col(colour::window);
  for (const Pane& pane : panes) {
    pane_corners(ol, pane);
    ol.polygon(3, 2, 1, 0);
  }
}

WireOpList Train::get_wireframe() const {
  WireOpList ol;
  ol.col(colour::chassis_side);
  base(ol);
  cuboid(ol, body_x0, body_x1, body_y0, cab_y1, body_z0, body_z1);
  WireOpList windows;
  window(windows);
  ol += windows.trans_y(-0.4);
  WireOpList boiler;
  boiler.col(colour::boiler);
  y_ell_cyl(boiler, boiler_r, boiler_r, boiler_y0, boiler_y1, n_steps);
  ol += boiler.trans(boiler_axis);
  WireOpList chimney;
  chimney.col(colour::chimney);
  z_ell_cyl(chimney, chimney_r, chimney_r, chimney_z0, chimney_z1, n_steps);
  ol += chimney.trans(chimney_axis);
  WireOpList one_wheel;
  wheel(one_wheel);
  append_moved(ol, one_wheel, train_wheels);
  return ol;
}

PolygonOpList Train::get_polygon() const {
  PolygonOpList ol;
  base(ol);
  cuboid(ol, body_x0, body_x1, body_y0, cab_y1, body_z0, body_z1, colour::body_side, colour::body_end,
         colour::body_top);
  PolygonOpList windows;
  window(windows);
  ol += windows.trans_y(-0.4);
  PolygonOpList boiler;
  boiler.col(colour::boiler);
  y_ell_cyl(boiler, boiler_r, boiler_r, boiler_y0, boiler_y1, n_steps);
  boiler.col(colour::boiler_end);
  y_ell_bot(boiler, boiler_r, boiler_r, boiler_y0, n_steps);
  y_ell_top(boiler, boiler_r, boiler_r, boiler_y1, n_steps);
  ol += boiler.trans(boiler_axis);
  PolygonOpList chimney;
  chimney.col(colour::chimney);
  z_ell_cyl(chimney, chimney_r, chimney_r, chimney_z0, chimney_z1, n_steps);
  chimney.col(colour::chimney_end);
  z_ell_bot(chimney, chimney_r, chimney_r, chimney_z0, n_steps);
  z_ell_top(chimney, chimney_r, chimney_r, chimney_z1, n_steps);
  ol += chimney.trans(chimney_axis);
  PolygonOpList one_wheel;
  wheel(one_wheel);
  append_moved(ol, one_wheel, train_wheels);
  return ol;
}

namespace {
// Three windows a side along the body.
template <typename List>
void carriage_windows(List& ol, const List& windows) {
  ol += windows.trans_y(0.4);
  ol += windows;
  ol += windows.trans_y(-0.4);
}
}  // namespace

WireOpList Carriage::get_wireframe() const {
  WireOpList ol;
  ol.col(colour::chassis_side);
  base(ol);
  cuboid(ol, body_x0, body_x1, body_y0, body_y1, body_z0, body_z1);
  WireOpList windows;
  window(windows);
  carriage_windows(ol, windows);
  WireOpList one_wheel;
  wheel(one_wheel);
  append_moved(ol, one_wheel, carriage_wheels);
  return ol;
}

PolygonOpList Carriage::get_polygon() const {
  PolygonOpList ol;
  base(ol);
  cuboid(ol, body_x0, body_x1, body_y0, body_y1, body_z0, body_z1, colour::body_side, colour::body_end,
         colour::body_top);
  PolygonOpList windows;
  window(windows);
  carriage_windows(ol, windows);
  PolygonOpList one_wheel;
  wheel(one_wheel);
  append_moved(ol, one_wheel, carriage_wheels);
  return ol;
}
