#pragma once
#include <optional>
#include <string>

#include "base/result.h"
#include "cart/cart_image.h"
#include "encode/encoder.h"

// What velmora-encode's command line asks for.
struct EncodeOptions {
  enum class Mode { encode, help, version } mode = Mode::encode;
  std::string input;
  std::string output;       // the stream; - for standard output; a name ending .rom: a cartridge image
  std::optional<CartSystem> cart;  // the image's system, from the machine unless --cart names it
  Encoder::Settings settings;
  bool crop = false;        // fill the picture and cut the frame's edges, rather than pad
  double start = 0;         // seconds into the source
  long frames = 0;          // display frames to make; 0: to the source's end
  int picture_rate = 25;    // numbered pictures a second
  std::string png;          // the last frame's conversion
  std::string exact;        // the frames compiled in the default mode
  bool quiet = false;
  bool image() const { return cart.has_value(); }
};

// Parses argv: the options, or on a bad option or value the one-line message, with exit status 2.
Result<EncodeOptions> parse_encode_options(int argc, const char* const* argv);

// --help: every option.
std::string encode_help();
