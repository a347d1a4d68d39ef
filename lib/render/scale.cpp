#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "render/bitmap.h"

namespace {
// The row routines know only these depths; others are treated as the nearest of them.
int effective_bpp(int bpp) {
  if (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24) return bpp;
  if (bpp < 4) return 4;
  return 8;
}

// Bytes a row routine writes for w pixels.
std::size_t row_bytes(int w, int bpp) {
  return static_cast<std::size_t>(bpp == 1 ? (w + 7) / 8 : bpp == 4 ? (w + 1) / 2 : bpp == 24 ? 3 * w : w);
}

constexpr int most_bits_factor = 8;  // an enlarged 1-bit byte must fit in one 64-bit word

// For each byte b and factor f: bit k of b repeated f times, most significant first: the f bytes the byte
// becomes, in memory order from the word's first byte, so that one store writes them. Built once.
const std::array<std::uint64_t, 256>& spread_bits(int f) {
  static const auto tables = [] {
    std::array<std::array<std::uint64_t, 256>, most_bits_factor + 1> t{};
    for (int factor = 1; factor <= most_bits_factor; ++factor) {
      for (int b = 0; b < 256; ++b) {
        std::uint64_t out = 0;
        for (int k = 7; k >= 0; --k) out = (out << factor) | (((b >> k) & 1) ? (std::uint64_t{1} << factor) - 1 : 0);
        std::array<Byte, 8> bytes{};
        for (int k = 0; k < factor; ++k) bytes[k] = static_cast<Byte>(out >> (8 * (factor - 1 - k)));
        std::memcpy(&t[factor][b], bytes.data(), bytes.size());
      }
    }
    return t;
  }();
  return tables[f];
}

// Writes the f bytes of each source byte of a 1-bit row; a fixed f makes each a single store.
template <int f>
void enlarge_bits(const Byte* src, Byte* dst, int n, const std::array<std::uint64_t, 256>& spread) {
  for (int s = 0; s < n; ++s, dst += f) std::memcpy(dst, &spread[src[s]], f);
}

// The whole factor dw / sw when rows can be enlarged a source byte or pixel at a time, else 0: 1-bit rows of
// whole bytes up to factor 8, 8-bit rows by 4.
int enlargement_factor(int sw, int dw, int bpp) {
  if (sw <= 0 || dw <= sw || dw % sw != 0) return 0;
  const int f = dw / sw;
  if (bpp == 1 && sw % 8 == 0 && f <= most_bits_factor) return f;
  if (bpp == 8 && f == 4) return f;
  return 0;
}

// Each source pixel becomes f destination pixels, as the general rule gives when dw = f * sw.
void enlarge_row(const Byte* src, Byte* dst, int sw, int f, int bpp) {
  if (bpp == 1) {
    const std::array<std::uint64_t, 256>& spread = spread_bits(f);
    if (f == 4) {
      enlarge_bits<4>(src, dst, sw / 8, spread);
      return;
    }
    for (int s = 0; s < sw / 8; ++s, dst += f) std::memcpy(dst, &spread[src[s]], static_cast<std::size_t>(f));
    return;
  }
  // Two source pixels a store: the first one's four bytes come first in memory.
  constexpr bool little = std::endian::native == std::endian::little;
  int s = 0;
  for (; s + 2 <= sw; s += 2) {
    const std::uint64_t first = src[s], second = src[s + 1];
    const std::uint64_t eight = (little ? second << 32 | first : first << 32 | second) * 0x01010101u;
    std::memcpy(dst + 4 * s, &eight, 8);
  }
  for (; s < sw; ++s) {
    const std::uint32_t four = src[s] * 0x01010101u;
    std::memcpy(dst + 4 * s, &four, 4);
  }
}

void scale_row(const Byte* src, Byte* dst, int sw, int dw, int bpp, const std::vector<int>& col) {
  if (sw == dw) {
    std::memcpy(dst, src, row_bytes(dw, bpp));
    return;
  }
  switch (bpp) {
    case 1: {
      Byte acc = 0;
      int bits = 0;
      for (int i = 0; i < dw; ++i) {
        const int s = col[i];
        acc = static_cast<Byte>((acc << 1) | ((src[s / 8] >> (7 - s % 8)) & 1));
        if (++bits == 8) {
          *dst++ = acc;
          acc = 0;
          bits = 0;
        }
      }
      if (bits) *dst = static_cast<Byte>(acc << (8 - bits));
      break;
    }
    case 4:
      for (int i = 0; i < dw; ++i) {
        const int s = col[i];
        const int nibble = (s % 2 == 0) ? src[s / 2] >> 4 : src[s / 2] & 0x0F;
        if (i % 2 == 0) dst[i / 2] = static_cast<Byte>(nibble << 4);
        else dst[i / 2] = static_cast<Byte>(dst[i / 2] | nibble);
      }
      break;
    case 24:
      for (int i = 0; i < dw; ++i) std::memcpy(dst + 3 * i, src + 3 * col[i], 3);
      break;
    default:
      for (int i = 0; i < dw; ++i) dst[i] = src[col[i]];
      break;
  }
}
}  // namespace

int zef_simple_scale(const Byte* src, int sw, int sh, Byte* dst, int dw, int dh, int bpp) {
  bpp = effective_bpp(bpp);
  std::vector<int> col, row_step;
  try {
    col.resize(static_cast<std::size_t>(dw) + 1);
    row_step.resize(static_cast<std::size_t>(dh) + 1);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  const int factor = enlargement_factor(sw, dw, bpp);
  if (factor == 0)
    for (int i = 0; i <= dw; ++i) col[i] = static_cast<int>(static_cast<long>(i) * sw / dw);
  // j * sh / dh (rounded toward zero) carried as quotient and remainder from row to row: no division a row.
  const long step_q = dh > 0 ? sh / dh : 0, step_r = dh > 0 ? sh % dh : 0;
  long q = 0, r = 0;
  for (int j = 0; j < dh; ++j) {
    long next_q = q + step_q, next_r = r + step_r;
    if (next_r >= dh) {
      ++next_q;
      next_r -= dh;
    } else if (next_r <= -dh) {
      --next_q;
      next_r += dh;
    }
    row_step[j] = static_cast<int>(next_q - q);
    q = next_q;
    r = next_r;
  }
  const int src_stride = bitmap_stride(sw, bpp), dst_stride = bitmap_stride(dw, bpp);
  for (int j = 0; j < dh; ++j) {
    // A row made from the same source row as the one below it is a copy of that one.
    if (j > 0 && row_step[j - 1] == 0)
      std::memcpy(dst, dst - dst_stride, row_bytes(dw, bpp));
    else if (factor > 0)
      enlarge_row(src, dst, sw, factor, bpp);
    else
      scale_row(src, dst, sw, dw, bpp, col);
    dst += dst_stride;
    src += static_cast<long>(src_stride) * row_step[j];
  }
  return 0;
}
