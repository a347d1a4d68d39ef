#pragma once
// Eight 8-bit pixels looked at as one 64-bit word: a uniform run is recognised in a few operations.
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/byte.h"

namespace byte_lanes {
static_assert(std::endian::native == std::endian::little, "pixel j of a run is byte j of its word");

inline constexpr std::uint64_t each_byte = 0x0101010101010101;
inline constexpr std::uint64_t top_bits = 0x80 * each_byte;
inline constexpr std::uint64_t low_seven_bits = 0x7F * each_byte;
inline constexpr std::uint64_t high_nibbles = 0xF0 * each_byte;
inline constexpr std::uint64_t low_nibbles = 0x0F * each_byte;

inline std::uint64_t load(const Byte* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(Byte* p, std::uint64_t v) { std::memcpy(p, &v, sizeof v); }

inline std::uint64_t repeat(unsigned byte) { return byte * each_byte; }

// True when all eight lanes hold the same value: a rotation by one lane leaves the word as it is.
inline bool is_uniform(std::uint64_t v) { return v == std::rotl(v, 8); }

// The top bit of every zero byte of v, and nothing else (no carries between bytes).
inline std::uint64_t zero_bytes(std::uint64_t v) { return ~(((v & low_seven_bits) + low_seven_bits) | v | low_seven_bits); }

// The byte of the first lane whose top bit is set in lanes (which must not be 0).
inline unsigned first_lane(std::uint64_t lanes) { return static_cast<unsigned>(std::countr_zero(lanes) / 8); }

inline Byte lane(std::uint64_t v, unsigned i) { return static_cast<Byte>(v >> (8 * i)); }

// How many lanes have their top bit set in lanes (no other bits set): summed by one multiply, without a popcount
// instruction, which the baseline x86-64 lacks.
inline int count_lanes(std::uint64_t lanes) { return static_cast<int>(((lanes >> 7) * each_byte) >> 56); }

// Gathers the top bit of each lane into one byte, lane 0 (the leftmost pixel) into bit 7.
inline Byte leftmost_first(std::uint64_t lanes) {
  // Lane j's bit sits at 8j + 7; the multiplier moves it to bit 63 - j without collisions or carries.
  return static_cast<Byte>(((lanes >> 7) * 0x8040201008040201) >> 56);
}
}  // namespace byte_lanes
