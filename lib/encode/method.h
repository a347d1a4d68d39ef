#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "encode/chip_picture.h"

// How a full-colour picture becomes the chip's, where every run of 8 pixels shows two colours:
//   baseline   each pixel's nearest colour by RGB distance, then each run keeps its two most frequent colours
//              (the rest repainted as their neighbours favour);
//   nearest    each run's best pair of colours by Oklab distance, each pixel the nearer of the two;
//   blended    each run's best pair and pattern by CIELAB and Oklab distance together (blended_run.h);
//   ordered    each run's best pair of colours by Oklab distance where pixels may mix the two, each pixel one of
//              the two by an 8 x 8 ordered dither of where it lies between them;
//   diffusion  the same pair per run as ordered, each pixel the nearer of the two with its Oklab error carried to
//              the pixels right and below it, across runs;
//   perceived  each run's best pair and pattern as the eye sees them, blurring neighbouring pixels, towards the
//              source plus a damped share of what the line above missed, each pixel also charged its CIEDE2000
//              and kept to colours of its source's hue (perceived_run.h, pixel_choices.h).
enum class Method { baseline, nearest, blended, ordered, diffusion, perceived };
inline constexpr Method methods[] = {Method::baseline, Method::nearest, Method::blended, Method::ordered,
                                     Method::diffusion, Method::perceived};
inline constexpr Method default_method = Method::perceived;

const char* method_name(Method method);
std::optional<Method> method_named(std::string_view name);

// Runs that keep their colours and pattern from last frame's picture (stability.h).
struct StillRuns {
  const std::vector<bool>& still;  // by run, 24 a line, top line first
  const ChipPicture& previous;
};

// Converts source (ok: its Oklab values) into chip colours; every run of out shows at most two colours, and never
// colour 0 (transparent). The still runs, if any, are last frame's; error diffusion carries on from their colours.
void convert_picture(Method method, const SourcePicture& source, const std::vector<Lab>& ok, ChipPicture& out,
                     const StillRuns* keep = nullptr);
