#include "railway/models/rails.h"

#include <utility>

namespace rails {

namespace {
Xyz turned(double x, double y, double a) { return Xyz(x, y, Track::zTrackTop).rot_z(a); }

// The point at radius r and angle theta about ao, at rail height.
Xyz arc_point(const Xyz& ao, double r, double theta) { return ao + Xyz(r, 0, Track::zTrackTop).rot_z(theta); }

// The 54 degrees of rail sit in the middle of the 60 degree arc, in n_sect sections.
const double a_sect = rad(60) * Track::szTrack / Track::n_sect;
const double a_margin = rad(60) * (1 - Track::szTrack) / 2;

template <typename Section>
void sections(double a_start, Section section) {
  double a = a_start + a_margin;
  for (int i = 0; i < Track::n_sect; ++i) {
    const double b = a + a_sect;
    section(a, b);
    a = b;
  }
}
}  // namespace

void straight(double a, double min_y, double max_y, WireOpList& ol) {
  ol.vertex(turned(-0.2, max_y, a)).vertex(turned(0.2, max_y, a));
  ol.vertex(turned(0.2, min_y, a)).vertex(turned(-0.2, min_y, a));
  ol.edge(2, 1).edge(0, 3);
}

void straight(double a, double min_y, double max_y, PolygonOpList& ol) {
  // Left rail, then right rail: each the strip from x0 to x1, far end first.
  for (const auto& [x0, x1] : {std::pair{-0.2, -0.1}, std::pair{0.1, 0.2}}) {
    ol.vertex(turned(x0, max_y, a)).vertex(turned(x1, max_y, a));
    ol.vertex(turned(x1, min_y, a)).vertex(turned(x0, min_y, a));
    ol.polygon(0, 1, 2, 3);
  }
}

void curve(const Xyz& ao, double a_start, WireOpList& ol) {
  sections(a_start, [&](double a, double b) {
    ol.vertex(arc_point(ao, 1.7, a)).vertex(arc_point(ao, 1.3, a));
    ol.vertex(arc_point(ao, 1.3, b)).vertex(arc_point(ao, 1.7, b));
    ol.edge(2, 1).edge(0, 3);
  });
}

void curve(const Xyz& ao, double a_start, PolygonOpList& ol) {
  sections(a_start, [&](double a, double b) {
    // Inner rail, then outer rail.
    for (const auto& [r_out, r_in] : {std::pair{1.4, 1.3}, std::pair{1.7, 1.6}}) {
      ol.vertex(arc_point(ao, r_out, a)).vertex(arc_point(ao, r_in, a));
      ol.vertex(arc_point(ao, r_in, b)).vertex(arc_point(ao, r_out, b));
      ol.polygon(0, 1, 2, 3);
    }
  });
}

}  // namespace rails
