#pragma once
#include <array>
#include <ostream>

#include "railway/scene.h"
#include "render/view.h"

// What the keys set besides the cameras.
struct Controls {
  int view_flag = 0;  // 0: free camera, 1: cab camera
  int style = 0;      // 0: filled polygons, 1: wireframe
  bool go = false;    // the train runs: frames only poll for keys
  bool fast = false;
  double step = 0.1;
  double turn;
  double skyward = 0.0;
};

// What a key leaves to the loop, beyond what the controls do themselves.
enum class KeyEffect { none, quit, save_frame, clear_copies };

// The keys and their effects: the free and the cab camera, the controls, the hacks, and the keys that drive the
// train and throw the points.
class RideControls {
 public:
  // console: where the digit keys' lines go; null for nowhere.
  explicit RideControls(std::ostream* console);

  // Keys whose action needs the frame before them finished: they quit, save or discard its code, or write a line
  // that follows its trace. The rest change only what the next render reads.
  static bool waits_for_frame(int k);

  // Acts on k (any code not listed does nothing) and says what it leaves to the loop.
  KeyEffect act_on_key(int k, Scene& scene);
  // The cab camera rides just ahead of the train's centre, at eye height, looking along its heading; placed every
  // frame, whichever camera is shown.
  void place_cab_camera(const Scene& scene);
  // The camera the frame is rendered from.
  const View& camera() const { return controls_.view_flag ? view_train_ : view_; }

  const Controls& controls() const { return controls_; }
  const View& free_camera() const { return view_; }
  const View& cab_camera() const { return view_train_; }
  const std::array<int, 10>& hacks() const { return hacks_; }

 private:
  void reset_free_camera();

  std::ostream* const console_;
  View view_;
  View view_train_;
  Controls controls_;
  std::array<int, 10> hacks_{};
};
