#pragma once
// A piece placed on the grid at (p, q), turned by rot steps of 60 degrees anticlockwise. Everything in and
// out is in world directions and coordinates; piece direction L and world direction W meet as
// L = turn(W, -rot) and W = turn(L, rot).

#include <memory>

#include "railway/hex.h"

class HexAt : public Hex {
 public:
  HexAt(std::unique_ptr<Hex> hex_, int p_, int q_, int rot_) : hex(std::move(hex_)), p(p_), q(q_), rot(rot_) {}

  int get_config_id() const override { return hex->get_config_id(); }
  int get_n_configs() const override { return hex->get_n_configs(); }
  int get_config() const override { return hex->get_config(); }
  void set_config(int config) override { hex->set_config(config); }

  bool enter_will_hit_buffer(HexDir dir) const override { return hex->enter_will_hit_buffer(to_piece(dir)); }
  bool enter_will_derail(HexDir dir) const override { return hex->enter_will_derail(to_piece(dir)); }
  HexDir exit_dir(HexDir dir) const override { return turn(hex->exit_dir(to_piece(dir)), rot); }
  Xyz train_position(HexDir dir, double through) const override;
  double train_direction(HexDir dir, double through) const override;
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;

  const Hex& piece() const { return *hex; }
  int get_p() const { return p; }
  int get_q() const { return q; }
  int get_rot() const { return rot; }

 private:
  HexDir to_piece(HexDir dir) const { return turn(dir, -rot); }
  double angle() const { return rot * rad60; }

  std::unique_ptr<Hex> hex;
  int p;
  int q;
  int rot;
};
