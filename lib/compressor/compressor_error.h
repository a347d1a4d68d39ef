#pragma once
#include <stdexcept>

// A frame the compressor cannot make: its code or data would overrun the frame's buffers, or a delay was asked
// for that no sequence provides. The program reports it as "velmora: " and the message, and exits with status 2.
class CompressorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
