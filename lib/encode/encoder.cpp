/*
 * Takes each source picture through conversion, table making and compression, then tallies the
 * result. The previous picture and its Oklab values are swapped aside first, as still runs and
 * flicker compare against them. The frame count rises last, so until then 0 marks the first frame,
 * which has nothing to compare with. frame() needs an add before it, as fit_ starts empty.
 */
#include "encode/encoder.h"

#include <utility>

#include "chip/vram.h"
#include "compressor/compress_fit.h"
#include "encode/stability.h"

Encoder::Encoder(const Settings& settings) : settings_(settings) {}

void Encoder::add(const SourcePicture& source) {
  std::swap(picture_, before_);
  std::swap(ok_, ok_before_);
  source_oklab(source, ok_);
  if (quality_.frames == 0 || settings_.stability <= 0) {
    reference_ = ok_;
    convert_picture(settings_.method, source, ok_, picture_);
  } else {
    // Compared with reference_, not ok_before_, so that a drift too small to show in one frame can
    // still add up.
    find_still_runs(ok_, reference_, settings_.stability, still_);
    const StillRuns keep{still_, before_};
    convert_picture(settings_.method, source, ok_, picture_, &keep);
  }
  vdp_make_picture_vram(picture_.colours.data(), tables_.names.data(), tables_.patterns.data(),
                        tables_.colours.data());
  const VdpTables tables{tables_.names, tables_.patterns, tables_.colours};
  compress_frame_fit(fit_, settings_.machine, tables, copies_of(fit_copies_), nullptr);
  if (settings_.exact) {
    // The compressor starts afresh each frame, while exact_copies_ carries over.
    exact_.emplace();
    exact_->set_machine(settings_.machine);
    compress_frame(*exact_, tables, copies_of(exact_copies_), nullptr);
  }
  if (settings_.measure) {
    // A picture shown again, as a source slower than the display gives, measures as it did.
    if (quality_.frames == 0 || ok_ != ok_before_ || picture_ != before_) measured_ = measure_picture(source, picture_);
    quality_.add(measured_);
    if (quality_.frames > 0) quality_.flicker += flickering_runs(ok_before_, ok_, before_, picture_);
  }
  quality_.bytes += static_cast<long>(frame().size());
  ++quality_.frames;
}
