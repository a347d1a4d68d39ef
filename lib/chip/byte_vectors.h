#pragma once
// Sixteen 8-bit pixels looked at as one 16-byte vector: two runs of eight compared in a few instructions. SSE2,
// which every x86-64 has, where base/simd.h says so; elsewhere two 64-bit words of byte lanes.
#include <array>
#include <cstdint>

#include "base/byte.h"
#include "base/simd.h"
#include "chip/byte_lanes.h"

namespace byte_vectors {
inline constexpr int lanes = 16;

// What equal_lanes gives for lanes that all match.
inline constexpr unsigned all_lanes = 0xFFFF;

// The same eight bits in the other order: a lane mask (lane 0 in bit 0) as a pattern byte (lane 0 in bit 7).
inline constexpr std::array<Byte, 256> leftmost_first = [] {
  std::array<Byte, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 8; ++j)
      if (b >> j & 1) t[static_cast<std::size_t>(b)] |= static_cast<Byte>(0x80 >> j);
  return t;
}();

namespace portable {
// The lane mask of eight byte lanes: bit j set where lane j's top bit is.
inline unsigned lane_bits(std::uint64_t lanes8) {
  // Lane j's bit sits at 8j + 7; the multiplier moves it to bit 56 + j without collisions or carries.
  return static_cast<unsigned>(((lanes8 & byte_lanes::top_bits) * 0x0002040810204081) >> 56);
}

// Bit j set where lane j of a equals lane j of b, of eight lanes.
inline unsigned equal_lanes(std::uint64_t a, std::uint64_t b) { return lane_bits(byte_lanes::zero_bytes(a ^ b)); }

struct Vec {
  std::uint64_t lo, hi;
};
inline Vec load(const Byte* p) { return {byte_lanes::load(p), byte_lanes::load(p + 8)}; }
inline void store(Byte* p, Vec v) {
  byte_lanes::store(p, v.lo);
  byte_lanes::store(p + 8, v.hi);
}
inline Vec repeat(unsigned byte) { return {byte_lanes::repeat(byte), byte_lanes::repeat(byte)}; }
// Lanes 0 to 7 all lane 0, lanes 8 to 15 all lane 8: the first pixel of each run of eight.
inline Vec firsts(Vec v) { return {byte_lanes::repeat(v.lo & 0xFF), byte_lanes::repeat(v.hi & 0xFF)}; }
// Lanes 0 to 7 all lo, lanes 8 to 15 all hi.
inline Vec halves(unsigned lo, unsigned hi) { return {byte_lanes::repeat(lo), byte_lanes::repeat(hi)}; }
inline Vec operator&(Vec a, Vec b) { return {a.lo & b.lo, a.hi & b.hi}; }
inline Vec operator^(Vec a, Vec b) { return {a.lo ^ b.lo, a.hi ^ b.hi}; }
inline Vec operator|(Vec a, Vec b) { return {a.lo | b.lo, a.hi | b.hi}; }
// Lane by lane, modulo 256: the top bits are added apart so that no carry crosses into the next lane.
inline std::uint64_t add_lanes(std::uint64_t a, std::uint64_t b) {
  using byte_lanes::low_seven_bits, byte_lanes::top_bits;
  return ((a & low_seven_bits) + (b & low_seven_bits)) ^ ((a ^ b) & top_bits);
}
inline Vec operator+(Vec a, Vec b) { return {add_lanes(a.lo, b.lo), add_lanes(a.hi, b.hi)}; }
// Bit j set where lane j of a equals lane j of b.
inline unsigned equal_lanes(Vec a, Vec b) { return equal_lanes(a.lo, b.lo) | equal_lanes(a.hi, b.hi) << 8; }
}  // namespace portable

#if VELMORA_USE_SSE2
struct Vec {
  __m128i v;
};
inline Vec load(const Byte* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline void store(Byte* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v.v); }
inline Vec repeat(unsigned byte) { return {_mm_set1_epi8(static_cast<char>(byte))}; }
inline Vec firsts(Vec v) {
  // Each half's first byte doubled into the low word, that word into the low four, then the halves joined.
  const __m128i lo = _mm_shufflelo_epi16(_mm_unpacklo_epi8(v.v, v.v), 0);
  const __m128i hi = _mm_shufflelo_epi16(_mm_unpackhi_epi8(v.v, v.v), 0);
  return {_mm_unpacklo_epi64(lo, hi)};
}
inline Vec halves(unsigned lo, unsigned hi) {
  return {_mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(lo)), _mm_set1_epi8(static_cast<char>(hi)))};
}
inline Vec operator&(Vec a, Vec b) { return {_mm_and_si128(a.v, b.v)}; }
inline Vec operator^(Vec a, Vec b) { return {_mm_xor_si128(a.v, b.v)}; }
inline Vec operator|(Vec a, Vec b) { return {_mm_or_si128(a.v, b.v)}; }
inline Vec operator+(Vec a, Vec b) { return {_mm_add_epi8(a.v, b.v)}; }
inline unsigned equal_lanes(Vec a, Vec b) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a.v, b.v)));
}
#else
using namespace portable;
#endif

// Bit j set where lane j is 0.
inline unsigned zero_lanes(Vec a) { return equal_lanes(a, repeat(0)); }
}  // namespace byte_vectors
