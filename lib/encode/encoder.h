#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "chip/machine.h"
#include "chip/vdp_chip.h"
#include "compressor/compress_frame.h"
#include "encode/method.h"
#include "encode/quality.h"

// One display frame after another: the source picture converted to the chip's colours, kept still where it
// barely changed, made into the chip's tables and compiled by the --fit compressor against what the target's VRAM
// holds, so every frame fits its display frame and what does not catches up in the next ones.
class Encoder {
 public:
  struct Settings {
    Method method = default_method;
    float stability = 0.02f;  // the source change that shows, as Oklab distance (stability.h); 0 keeps nothing
    Machine machine;
    bool exact = false;    // also compile every frame in the default mode, for velmora-check --exact
    bool measure = false;  // keep the quality measures
  };
  explicit Encoder(const Settings& settings);

  void add(const SourcePicture& source);

  std::span<const Byte> frame() const { return fit_->compressed_frame(); }
  std::span<const Byte> exact_frame() const { return exact_->compressed_frame(); }
  const ChipPicture& picture() const { return picture_; }
  const QualityTally& quality() const { return quality_; }

 private:
  struct Tables {
    std::array<Byte, picture_names> names{};
    std::array<Byte, picture_pattern_bytes> patterns{}, colours{};
  };
  static VdpCopies copies_of(Tables& t) { return {t.names, t.patterns, t.colours}; }

  Settings settings_;
  std::vector<Lab> ok_, ok_before_;
  std::vector<Lab> reference_;  // the source each run of the picture was made for
  std::vector<bool> still_;
  ChipPicture picture_, before_;
  Tables tables_, fit_copies_, exact_copies_;  // the copies stand for the target's VRAM
  std::optional<VdpCompressor> fit_, exact_;
  QualityTally quality_;
  PictureMeasures measured_;  // the last frame's
};
