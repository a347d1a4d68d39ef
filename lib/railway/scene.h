#pragma once
// The whole model railway: the placed hexes with a lookup by grid position, the runs of track recorded at
// start-up, the train's position, and what lies ahead of it.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "railway/hex_at.h"
#include "railway/layout.h"
#include "railway/path.h"

// Room for the longest report line and its terminating zero.
inline constexpr std::size_t report_size = 101;
using Report = std::array<char, report_size>;

class Scene : public Thing {
 public:
  // The built-in layout.
  Scene();
  // Any layout: indexes it, walks its paths from the layout's walk start and puts the train at its start.
  explicit Scene(Layout layout);

  // The whole scene in world coordinates, the locomotive included; the polygon list also has the ground.
  WireOpList get_wireframe() const override;
  PolygonOpList get_polygon() const override;
  // The same into a list the caller keeps from frame to frame, so that its storage is reused and a render where
  // nothing has moved can copy the last one's pictures.
  void get_wireframe(WireOpList& out) const;
  void get_polygon(PolygonOpList& out) const;
  // The same list as get_polygon(out)'s, kept by the scene: its fixed part stays from call to call and only the
  // locomotive is appended again. Changes nothing else of the scene, so it may be called while another thread
  // reads the rest.
  const PolygonOpList& polygon_list();

  // Layout.
  const std::vector<std::unique_ptr<HexAt>>& get_hexs() const { return hexs; }
  // Null when nothing is placed at (p, q), also outside the bounding box.
  HexAt* get_hexat(int p, int q) const;
  // Index into the lookup table; meaningful only inside the bounding box.
  int pq_index(int p, int q) const { return (p - min_p) + (q - min_q) * (max_p - min_p + 1); }
  int get_min_p() const { return min_p; }
  int get_max_p() const { return max_p; }
  int get_min_q() const { return min_q; }
  int get_max_q() const { return max_q; }

  // Paths, in order of recording.
  const std::vector<Path>& get_paths() const { return paths; }
  const Path* find_path(int p, int q, HexDir hexdir, int config) const;
  const Path* find_a_path(int p, int q, HexDir hexdir) const;

  // The train: in hex (p_train, q_train), entered travelling hexdir_train, steps_train of 32 steps done.
  void position_train(int p, int q, HexDir hexdir, int steps);
  void restart_train() { position_train(train_start.p, train_start.q, train_start.hexdir, train_start.steps); }
  // One step, or two when fast; any overshoot of the hex is dropped. In a layout without track the train
  // stands still.
  void move_train(bool fast);
  Xyz get_train_position() const;
  // Radians from +x, not reduced into any range.
  double get_train_direction() const;
  int get_p_train() const { return p_train; }
  int get_q_train() const { return q_train; }
  HexDir get_hexdir_train() const { return hexdir_train; }
  int get_steps_train() const { return steps_train; }

  // What a train in hex (p, q), entered travelling hexdir, meets within five hexes, as a zero-terminated
  // text cut to fit desc.
  void ahead_of(int p, int q, HexDir hexdir, std::span<char> desc) const;
  // In a layout without track: "OFF TRACK", wherever the train stands.
  void ahead_of_train(std::span<char> desc) const;
  // The next points such a train reaches, to be thrown by the user; null when the track ends or loops first.
  HexAt* points_ahead_of(int p, int q, HexDir hexdir) const;
  HexAt* points_ahead_of_train() const { return points_ahead_of(p_train, q_train, hexdir_train); }

 private:
  void index_hexs();
  void build_fixed_lists();
  void walk_paths(int p, int q, HexDir hexdir);
  // Where the walk goes on from the run it records; nothing when it stops there.
  std::optional<WalkStart> walk_path(const HexAt& hex, HexDir hexdir, int config);

  std::vector<std::unique_ptr<HexAt>> hexs;  // in order of placement, which is the order of drawing
  int min_p = 10000;
  int max_p = -10000;
  int min_q = 10000;
  int max_q = -10000;
  std::vector<HexAt*> hex_index;  // by pq_index; null where nothing is placed
  int p_train = 0;
  int q_train = 0;
  HexDir hexdir_train = HexDir_A;
  int steps_train = 0;
  std::vector<Path> paths;
  TrainStart train_start;
  bool has_track = false;  // some piece has a rail

  // Built once: the ground and the placed pieces never move (points draw alike at every setting), and the
  // locomotive's model is only turned and moved.
  struct Lists {
    WireOpList wire;
    PolygonOpList polygon;
  };
  Lists fixed_;
  Lists train_model_;
  PolygonOpList whole_;          // polygon_list()'s: fixed_.polygon, then the locomotive
  PolygonOpList::Mark fixed_end_{};  // where fixed_.polygon ends in it
};
