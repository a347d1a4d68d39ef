#include "compiler/frame_loop.h"

#include <cstdio>
#include <span>
#include <string>

#include "compiler/graphics/dither.h"
#include "compiler/graphics/palette.h"
#include "compiler/graphics/reduce.h"
#include "compiler/graphics/scene_colours.h"
#include "compiler/pacing.h"
#include "compiler/second_thread.h"
#include "compiler/vdp/compressor/compress_fit.h"
#include "compiler/vdp/compressor/compress_frame.h"
#include "compiler/vdp/convert.h"
#include "compiler/vdp/vdp_chip.h"
#include "render/atomic_file.h"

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

// Frames that come faster than this are held back by as long again.
constexpr std::int64_t pacing_window_ms = 61;

// The polygons' light comes from above, a little from +x and +y.
constexpr Xyz light(1, 1, 5);

Bitmap make_bitmap(int w, int h, int bpp, void (*palette)(Bitmap&)) {
  Bitmap b(w, h, bpp);
  if (palette) palette(b);
  return b;
}

// The main window's picture, and the picture either path starts from: a line and a column more than the path's.
Bitmap main_picture() { return make_bitmap(768, 512, 8, palette8); }
Bitmap path_picture() { return make_bitmap(193, 129, 8, nullptr); }

// A quit key, or the -1 of a closed main window.
bool quits(int k) { return k == -1 || is_quit_key(k); }

// Keys whose action needs the frame before them finished: they save or discard its code, or write a line that
// follows its trace. The rest change only what the next render reads.
bool waits_for_frame(int k) {
  if (quits(k)) return true;
  switch (k) {
    case 'V':
    case 'v':
      return true;
    default:
      return k >= '0' && k <= '9';
  }
}
}  // namespace

FrameLoop::FrameLoop(const ViewerFactory& make_viewer, KeySource keys, bool pace, std::ostream* console,
                     Layout layout)
    : scene_(std::move(layout)),
      pacing_(pace),
      console_(console),
      keys_(std::move(keys)),
      rendered_{{{main_picture(), path_picture(), {}}, {}}},
      bitmap_bw_(make_bitmap(picture_width, picture_height, 1, palette1)),
      bitmap_col_prep_(path_picture()),
      bitmap_col_(make_bitmap(picture_width, picture_height, 8, palette4)) {
  // The routes come out before any window opens, so that they precede whatever opening one may report.
  if (console_) list_paths(scene_.get_paths(), *console_);
  viewer_main_ = make_viewer(rendered_[0].main, 256, "VM Main", 1);
  viewer_bw_ = make_viewer(bitmap_bw_, 2, "VM B/W", 1);
  viewer_bw_by4_ = make_viewer(bitmap_bw_, 2, "VM B/W x4", 4);
  viewer_col_ = make_viewer(bitmap_col_, 16, "VM Colour", 1);
  viewer_col_by4_ = make_viewer(bitmap_col_, 16, "VM Colour x4", 4);
  ms_last_ = get_millis();
  controls_.turn = deg5;
  for (View* v : {&view_, &view_train_}) {
    v->hangle = camera_hangle;
    v->vangle = camera_vangle;
  }
  reset_free_camera();
}

std::array<Bitmap, 5> FrameLoop::displayed() const {
  auto by4 = [](const Bitmap& b, void (*palette)(Bitmap&)) {
    Bitmap big = make_bitmap(4 * b.width(), 4 * b.height(), b.bpp(), palette);
    zef_simple_scale(b.row(0), b.width(), b.height(), big.row(0), big.width(), big.height(), b.bpp());
    return big;
  };
  return {rendered_[shown_].main, bitmap_bw_, by4(bitmap_bw_, palette1), bitmap_col_, by4(bitmap_col_, palette4)};
}

void FrameLoop::reset_free_camera() {
  view_.eye = {10, 10, 5};
  view_.forward = {0, 0, -1};
  view_.up = {0, 1, 0};
}

int FrameLoop::run(const std::function<bool()>& stop) {
  if (threads_ > 1 && keys_.scripted && !pacing_) return run_two_threads(stop);
  while (!(stop && stop()) && step()) {
  }
  return save_failed_ ? 1 : 0;
}

bool FrameLoop::step() {
  render_picture(rendered_[0]);
  finish_frame(0);
  pace();
  if (frame_limit_ > 0 && frames_ >= frame_limit_) return false;
  return take_key(next_key());
}

// The same frames as step's, in the same order of keys and outputs: a frame's key is acted on while the frame is
// still to be compressed, and the next frame renders meanwhile, unless the key needs the frame finished first.
int FrameLoop::run_two_threads(const std::function<bool()>& stop) {
  // The second set of pictures is made by the first run that needs it.
  if (rendered_[1].main.width() != rendered_[0].main.width()) rendered_[1] = {main_picture(), path_picture(), {}};
  SecondThread renderer([this](int slot) { render_picture(rendered_[slot]); });
  int slot = 0;
  bool rendered = false;  // the frame in rendered_[slot] was rendered ahead
  while (!(stop && stop())) {
    if (!rendered) render_picture(rendered_[slot]);
    const bool last = frame_limit_ > 0 && frames_ + 1 >= frame_limit_;
    const int k = last ? 0 : next_key();
    rendered = !last && !waits_for_frame(k);
    if (rendered) {
      take_key(k);
      renderer.start(slot ^ 1);
    }
    finish_frame(slot);
    pace();
    if (rendered) renderer.wait();
    if (last || (!rendered && !take_key(k))) break;
    slot ^= 1;
  }
  return save_failed_ ? 1 : 0;
}

void FrameLoop::render_picture(Rendered& r) {
  if (main_picture_) r.main.clear(0);
  r.bw_prep.clear(0);
  place_cab_camera();
  render_scene(r);
  overlay_text(r);
}

void FrameLoop::finish_frame(int slot) {
  ++frames_;
  shown_ = slot;
  viewer_main_->refresh();
  show_bw();
  // The colour path's picture has the same size, camera and colours as the monochrome path's: it serves both.
  vdp_convert(rendered_[slot].bw_prep.row(0), bitmap_col_prep_.row(0), bitmap_col_.row(0), patnam_.data(),
              patgen_.data(), patcol_.data());
  compress();
  show_colour();
  if (observer_) observer_(*this);
}

bool FrameLoop::take_key(int k) {
  if (!act_on_key(k)) return false;
  // After the key, so that the "G" that starts the train also moves it.
  if (controls_.go) scene_.move_train(controls_.fast);
  ms_last_ = ms_;
  return true;
}

void FrameLoop::show_bw() {
  dither(rendered_[shown_].bw_prep.row(0), bitmap_bw_.row(0), picture_width, picture_height);
  viewer_bw_->refresh();
  viewer_bw_by4_->refresh();
}

void FrameLoop::compress() {
  const VdpCopies copies{patnam_prev_, patgen_prev_, patcol_prev_};
  if (fit_) {
    compress_frame_fit(vc_, machine_, tables(), copies, bitmap_col_.row(0));
    return;
  }
  vc_.emplace();
  vc_->set_machine(machine_);
  compress_frame(*vc_, tables(), copies, bitmap_col_.row(0));
}

void FrameLoop::save_frame() {
  const std::span<const Byte> frame = vc_->compressed_frame();
  std::string error;
  const bool saved = write_output_file("frame.dat", frame, error);
  if (!saved) {
    std::fprintf(stderr, "velmora: can't write frame.dat: %s\n", error.c_str());
    save_failed_ = true;
    return;
  }
  // The header holds at most 65535 cycles: say what a longer frame really takes.
  std::fprintf(stderr, "velmora: saved frame.dat: %zu bytes, %d cycles", frame.size(), vc_->n_cycles());
  if (vc_->plays_blank()) {
    std::fprintf(stderr, " (the header says %d: play it with the display off)", vc_->header_cycles());
  }
  std::fputc('\n', stderr);
}

// The cab camera rides just ahead of the train's centre, at eye height, looking along its heading; done every
// frame, whichever camera is shown.
void FrameLoop::place_cab_camera() {
  view_train_.forward = Xyz(1, 0, 0).rot_z(scene_.get_train_direction());
  view_train_.eye = scene_.get_train_position() + view_train_.forward * 0.51 + Xyz(0, 0, 0.9);
  view_train_.up = Xyz(0, 0, 1);
  view_train_.turn_up(controls_.skyward);
}

// One list of the whole scene, drawn through the chosen camera into the picture that feeds both paths and, unless
// the run does without it, the main picture. With no shading every polygon keeps its colour index.
void FrameLoop::render_scene(Rendered& r) {
  const View& v = camera();
  Bitmap* const both[] = {&r.main, &r.bw_prep};
  const std::span<Bitmap* const> targets = main_picture_ ? std::span(both) : std::span(both).last(1);
  if (controls_.style) {
    scene_.get_wireframe(wire_list_);
    wire_list_.render(v, targets);
  } else {
    scene_.polygon_list().render(v, targets, light, 0);
  }
}

void FrameLoop::overlay_text(Rendered& r) {
  r.train = {scene_.get_p_train(), scene_.get_q_train(), static_cast<int>(scene_.get_hexdir_train()),
             scene_.get_steps_train(), {}};
  scene_.ahead_of_train(r.train.ahead);
  if (!main_picture_) return;
  const View& v = camera();
  char line[128];
  const struct {
    int y;
    char name;
    const Xyz& xyz;
  } rows[] = {{16, 'e', v.eye}, {8, 'f', v.forward}, {0, 'u', v.up}};
  for (const auto& row : rows) {
    std::snprintf(line, sizeof line, "%c=(%+6.2lf,%+6.2lf,%+6.2lf)", row.name, row.xyz.x, row.xyz.y, row.xyz.z);
    r.main.print_clipped(0, row.y, line, colour::text, colour::text_background);
  }
  r.main.print_clipped(0, 504, r.train.ahead.data(), colour::text, colour::text_background);
}

void FrameLoop::show_colour() {
  viewer_col_->refresh();
  viewer_col_by4_->refresh();
}

int FrameLoop::next_key() {
  if (!keys_.scripted) return controls_.go ? viewer_main_->keypress() : viewer_main_->wait_keypress();
  const std::string& script = *keys_.scripted;
  if (next_scripted_key_ < script.size()) return static_cast<unsigned char>(script[next_scripted_key_++]);
  return frame_limit_ > 0 ? 0 : -1;
}

void FrameLoop::pace() {
  ms_ = get_millis();
  if (pacing_ && ms_ - ms_last_ <= pacing_window_ms) delay_millis(ms_ - ms_last_);
}

bool FrameLoop::act_on_key(int k) {
  if (quits(k)) return false;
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
      save_frame();
      break;
    case 'M':
      scene_.move_train(c.fast);
      break;
    case 'J':
      scene_.restart_train();
      break;
    case 'P':
      if (HexAt* points = scene_.points_ahead_of_train()) {
        points->set_config((points->get_config() + 1) % points->get_n_configs());
      }
      break;
    case 'v':
      patnam_prev_.fill(0);
      patgen_prev_.fill(0);
      patcol_prev_.fill(0);
      break;
    default:
      if (k >= '0' && k <= '9') {
        const int d = k - '0';
        hacks_[d] = !hacks_[d];
        if (console_) *console_ << "hack[" << d << "]=" << hacks_[d] << '\n' << std::flush;
      }
      break;
  }
  return true;
}
