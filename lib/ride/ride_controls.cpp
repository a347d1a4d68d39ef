/*
 * Turns key codes into changes of the cameras, the controls and the scene. act_on_key applies what
 * it can at once and returns a KeyEffect for what is left to the loop: quitting, saving the frame
 * or clearing the VRAM copies. The free camera keeps its pose from key to key, while the cab
 * camera is rebuilt from the train at each place_cab_camera, so a new skyward angle shows only
 * after the next such call.
 */
#include "ride/ride_controls.h"

#include "render/viewer.h"

namespace {
// Whole degrees converted with pi taken as 3.14159265359.
constexpr double deg5 = 0.08726646259972222;
constexpr double deg10 = 0.17453292519944444;
constexpr double deg30 = 0.5235987755983333;
constexpr double deg45 = 0.7853981633975;

// Both cameras see 90 degrees across and atan(2/3) either side vertically: tan(vangle) / tan(hangle) = 2/3,
// the height-to-width ratio of every picture.
constexpr double camera_hangle = 0.7853981633974483;
constexpr double camera_vangle = 0.5880026035475675;

// A quit key, or the -1 of a closed main window.
bool quits(int k) { return k == -1 || is_quit_key(k); }
}  // namespace

RideControls::RideControls(std::ostream* console) : console_(console) {
  controls_.turn = deg5;
  for (View* v : {&view_, &view_train_}) {
    v->hangle = camera_hangle;
    v->vangle = camera_vangle;
  }
  reset_free_camera();
}

// Must agree with act_on_key: a key that returns an effect other than none there, or writes to the
// console, has to be listed here.
bool RideControls::waits_for_frame(int k) {
  if (quits(k)) return true;
  switch (k) {
    case 'V':
    case 'v':
      return true;
    default:
      return k >= '0' && k <= '9';
  }
}

void RideControls::reset_free_camera() {
  view_.eye = {10, 10, 5};
  view_.forward = {0, 0, -1};
  view_.up = {0, 1, 0};
}

void RideControls::place_cab_camera(const Scene& scene) {
  // Forward and up are set level before the tilt, so the skyward angle does not add up over
  // repeated calls. The eye is worked out from the level heading, before turn_up.
  view_train_.forward = Xyz(1, 0, 0).rot_z(scene.get_train_direction());
  view_train_.eye = scene.get_train_position() + view_train_.forward * 0.51 + Xyz(0, 0, 0.9);
  view_train_.up = Xyz(0, 0, 1);
  view_train_.turn_up(controls_.skyward);
}

KeyEffect RideControls::act_on_key(int k, Scene& scene) {
  if (quits(k)) return KeyEffect::quit;
  Controls& c = controls_;
  switch (k) {
    case 'f': view_.step_forward(c.step); break;
    case 'b': view_.step_backward(c.step); break;
    case 'l': view_.step_left(c.step); break;
    case 'r': view_.step_right(c.step); break;
    case 'u': view_.step_up(c.step); break;
    case 'd': view_.step_down(c.step); break;
    case 'L': view_.turn_left(c.turn); break;
    case 'R': view_.turn_right(c.turn); break;
    case 'U': view_.turn_up(c.turn); break;
    case 'D': view_.turn_down(c.turn); break;
    case 'A': view_.turn_anticlockwise(c.turn); break;
    case 'C': view_.turn_clockwise(c.turn); break;
    // The limits of step, turn and skyward are tested before the change, so a value can end up to
    // one increment beyond its limit.
    case 'S':
      if (c.step < 1.0) c.step += 0.1;
      break;
    case 's':
      if (c.step > 0.2) c.step -= 0.1;
      break;
    case 'T':
      if (c.turn < deg45) c.turn += deg5;
      break;
    case 't':
      if (c.turn > deg10) c.turn -= deg5;
      break;
    case 'I':
      if (c.skyward < deg30) c.skyward += deg5;
      break;
    case 'i':
      if (c.skyward > -deg30) c.skyward -= deg5;
      break;
    // Skyward and the toggles keep their values.
    case 'Z':
      reset_free_camera();
      c.turn = deg5;
      c.step = 0.1;
      break;
    case 'c':
      c.view_flag = !c.view_flag;
      break;
    case 'W':
      c.style = !c.style;
      break;
    case 'G':
      c.go = !c.go;
      break;
    case 'F':
      c.fast = !c.fast;
      break;
    case 'V':
      return KeyEffect::save_frame;
    case 'M':
      scene.move_train(c.fast);
      break;
    case 'J':
      scene.restart_train();
      break;
    case 'P':
      if (HexAt* points = scene.points_ahead_of_train()) {
        // Steps through the configurations and wraps: with two of them, 1 becomes (1 + 1) % 2 = 0.
        points->set_config((points->get_config() + 1) % points->get_n_configs());
      }
      break;
    case 'v':
      return KeyEffect::clear_copies;
    default:
      if (k >= '0' && k <= '9') {
        const int d = k - '0';
        hacks_[d] = !hacks_[d];
        if (console_) *console_ << "hack[" << d << "]=" << hacks_[d] << '\n' << std::flush;
      }
      break;
  }
  return KeyEffect::none;
}
