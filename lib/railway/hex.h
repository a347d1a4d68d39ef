#pragma once
// One hexagonal piece and how a train is routed through it, in the piece's own frame (edge A towards +y).

#include "railway/grid.h"
#include "railway/thing.h"

// Which of the three track geometries a train follows through a piece.
enum class Curve { straight, left, right };

// What a piece does with a train entering in some direction.
struct Route {
  HexDir exit;   // direction in which the train leaves
  bool derails;  // no rail to run on, or points set against the train
};

constexpr Route rail_to(HexDir exit) { return {exit, false}; }
// A train finding no rail is followed on in the direction it came.
constexpr Route no_rail(HexDir dir) { return {dir, true}; }

class Hex : public Thing {
 public:
  // Points identity, number of settings and current setting; plain pieces have -1, 1 and 0.
  virtual int get_config_id() const { return -1; }
  virtual int get_n_configs() const { return 1; }
  virtual int get_config() const { return 0; }
  virtual void set_config(int /*config*/) {}

  virtual bool enter_will_hit_buffer(HexDir /*dir*/) const { return false; }
  virtual bool enter_will_derail(HexDir dir) const { return route(dir).derails; }
  virtual HexDir exit_dir(HexDir dir) const { return route(dir).exit; }
  // Where the train stands, and its heading in radians from +x, at through -1 (entry edge) to +1 (exit edge).
  virtual Xyz train_position(HexDir dir, double through) const;
  virtual double train_direction(HexDir dir, double through) const;

  // The three track geometries: a straight across the centre and 60 degree arcs of radius 1.5.
  static Xyz train_position_straight(HexDir dir, double through);
  static Xyz train_position_left(HexDir dir, double through);
  static Xyz train_position_right(HexDir dir, double through);
  static double train_direction_straight(HexDir dir, double through);
  static double train_direction_left(HexDir dir, double through);
  static double train_direction_right(HexDir dir, double through);

 protected:
  // The routing of a train entering in dir under the current setting; without rails everything derails.
  virtual Route route(HexDir dir) const { return no_rail(dir); }

 private:
  Curve curve(HexDir dir) const;
};
