#include "compiler/vdp/compressor/z80_emitter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compiler/vdp/compressor/compressor_error.h"


namespace {
constexpr const char* size_limit_message = "compressed video exceeds allowable size limit";
}  // namespace

void Z80Emitter::size_limit_exceeded() { throw CompressorError(size_limit_message); }

void Z80Emitter::finish() {
  emit(z80::ret);
  // Too big for the target's buffer, but whole: the frame is still made, with a warning.
  if (n_opcodes_ + n_data_ > vc_code_limit) std::fprintf(stderr, "velmora: %s\n", size_limit_message);
  const int cycles = std::min(n_cycles_, largest_header_cycles);
  code_[0] = static_cast<Byte>(n_opcodes_ & 0xFF);
  code_[1] = static_cast<Byte>(n_opcodes_ >> 8);
  code_[2] = static_cast<Byte>(cycles & 0xFF);
  code_[3] = static_cast<Byte>(cycles >> 8);
  std::memcpy(code_.data() + n_opcodes_, data_.data(), static_cast<std::size_t>(n_data_));
}
