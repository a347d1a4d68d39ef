#pragma once
#include <string>

#include "base/result.h"
#include "cart/cart_image.h"

// What velmora-cart's command line asks for.
struct CartOptions {
  enum class Mode { pack, help, version } mode = Mode::pack;
  std::string input;   // the stream; - for standard input
  std::string output;  // the image
  CartRequest request;
};

// Parses argv: the options, or on a bad option or value the one-line message, with exit status 2.
Result<CartOptions> parse_cart_options(int argc, const char* const* argv);

// --help: every option.
std::string cart_help();
