#include "ride/frame_pipeline.h"

#include <cstdio>
#include <span>

#include "chip/convert.h"
#include "chip/dither.h"
#include "chip/palette.h"
#include "chip/scene_colours.h"
#include "compressor/compress_fit.h"

namespace {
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
}  // namespace

FramePipeline::FramePipeline()
    : rendered_{{{main_picture(), path_picture(), {}}, {}}},
      bitmap_bw_(make_bitmap(picture_width, picture_height, 1, palette1)),
      bitmap_col_prep_(path_picture()),
      bitmap_col_(make_bitmap(picture_width, picture_height, 8, palette4)) {}

void FramePipeline::make_second_slot() {
  if (rendered_[1].main.width() != rendered_[0].main.width()) rendered_[1] = {main_picture(), path_picture(), {}};
}

void FramePipeline::clear(int slot) {
  Rendered& r = rendered_[slot];
  if (main_picture_) r.main.clear(0);
  r.bw_prep.clear(0);
}

void FramePipeline::render(int slot, Scene& scene, const View& camera, bool wireframe) {
  draw(rendered_[slot], scene, camera, wireframe);
  overlay_text(rendered_[slot], scene, camera);
}

// Into the picture that feeds both paths and, unless the run does without it, the main picture. With no shading
// every polygon keeps its colour index.
void FramePipeline::draw(Rendered& r, Scene& scene, const View& camera, bool wireframe) {
  Bitmap* const both[] = {&r.main, &r.bw_prep};
  const std::span<Bitmap* const> targets = main_picture_ ? std::span(both) : std::span(both).last(1);
  if (wireframe) {
    scene.get_wireframe(wire_list_);
    wire_list_.render(camera, targets);
  } else {
    scene.polygon_list().render(camera, targets, light, 0);
  }
}

void FramePipeline::overlay_text(Rendered& r, const Scene& scene, const View& camera) {
  r.train = {scene.get_p_train(), scene.get_q_train(), static_cast<int>(scene.get_hexdir_train()),
             scene.get_steps_train(), {}};
  scene.ahead_of_train(r.train.ahead);
  if (!main_picture_) return;
  char line[128];
  const struct {
    int y;
    char name;
    const Xyz& xyz;
  } rows[] = {{16, 'e', camera.eye}, {8, 'f', camera.forward}, {0, 'u', camera.up}};
  for (const auto& row : rows) {
    std::snprintf(line, sizeof line, "%c=(%+6.2lf,%+6.2lf,%+6.2lf)", row.name, row.xyz.x, row.xyz.y, row.xyz.z);
    r.main.print_clipped(0, row.y, line, colour::text, colour::text_background);
  }
  r.main.print_clipped(0, 504, r.train.ahead.data(), colour::text, colour::text_background);
}

void FramePipeline::dither() {
  ::dither(rendered_[shown_].bw_prep.row(0), bitmap_bw_.row(0), picture_width, picture_height);
}

// The colour path's picture has the same size, camera and colours as the monochrome path's: it serves both.
void FramePipeline::convert() {
  vdp_convert(rendered_[shown_].bw_prep.row(0), bitmap_col_prep_.row(0), bitmap_col_.row(0), patnam_.data(),
              patgen_.data(), patcol_.data());
}

void FramePipeline::compress() {
  const VdpCopies copies{patnam_prev_, patgen_prev_, patcol_prev_};
  if (fit_) {
    compress_frame_fit(vc_, machine_, tables(), copies, bitmap_col_.row(0));
    return;
  }
  vc_.emplace();
  vc_->set_machine(machine_);
  compress_frame(*vc_, tables(), copies, bitmap_col_.row(0));
}

void FramePipeline::clear_copies() {
  patnam_prev_.fill(0);
  patgen_prev_.fill(0);
  patcol_prev_.fill(0);
}
