#include "compiler/vdp/compressor/z80_emitter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compiler/vdp/compressor/compressor_error.h"

namespace {
constexpr const char* size_limit_message = "compressed video exceeds allowable size limit";
}  // namespace

void Z80Emitter::emit(Byte op, int cycles) {
  if (n_opcodes_ + 1 > vc_code_limit) throw CompressorError(size_limit_message);
  code_[n_opcodes_++] = op;
  n_cycles_ += cycles;
  end_delay_record();
}

void Z80Emitter::emit(Byte op1, Byte op2, int cycles) {
  if (n_opcodes_ + 2 > vc_code_limit) throw CompressorError(size_limit_message);
  code_[n_opcodes_++] = op1;
  code_[n_opcodes_++] = op2;
  n_cycles_ += cycles;
  end_delay_record();
}

void Z80Emitter::emit(const z80::Insn& insn) {
  if (insn.size == 1) {
    emit(insn.op1, insn.cycles);
  } else {
    emit(insn.op1, insn.op2, insn.cycles);
  }
}

void Z80Emitter::emitdata(Byte b) {
  if (n_data_ + 1 > vc_data_limit) throw CompressorError(size_limit_message);
  data_[n_data_++] = b;
}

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
