#include "chip/byte_vectors.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>

namespace {
using Lanes = std::array<Byte, byte_vectors::lanes>;

// What each operation gives, lane by lane, from two vectors a and b: the bytes of a + b, a | b, a & b, a ^ b,
// firsts(a) and halves(a[0], a[8]), and the masks of equal_lanes(a, b) and zero_lanes(a).
struct Results {
  Lanes sum, either, both, differ, firsts, halves;
  unsigned equal, zero;
  bool operator==(const Results&) const = default;
};

template <typename Vec, typename Load, typename Store, typename Equal, typename Firsts, typename Halves>
Results results_of(const Lanes& a, const Lanes& b, Load load, Store store, Equal equal_lanes, Firsts firsts,
                   Halves halves) {
  Results r{};
  const Vec va = load(a.data()), vb = load(b.data());
  store(r.sum.data(), va + vb);
  store(r.either.data(), va | vb);
  store(r.both.data(), va & vb);
  store(r.differ.data(), va ^ vb);
  store(r.firsts.data(), firsts(va));
  store(r.halves.data(), halves(a[0], a[8]));
  r.equal = equal_lanes(va, vb);
  r.zero = equal_lanes(va, load(Lanes{}.data()));
  return r;
}

Results rule(const Lanes& a, const Lanes& b) {
  Results r{};
  for (int j = 0; j < byte_vectors::lanes; ++j) {
    r.sum[j] = static_cast<Byte>(a[j] + b[j]);
    r.either[j] = a[j] | b[j];
    r.both[j] = a[j] & b[j];
    r.differ[j] = a[j] ^ b[j];
    r.firsts[j] = a[j / 8 * 8];
    r.halves[j] = a[j / 8 * 8];
    r.equal |= unsigned{a[j] == b[j]} << j;
    r.zero |= unsigned{a[j] == 0} << j;
  }
  return r;
}

// The vectors in use (SSE2 on x86-64) and the portable ones both keep to the lane rules, on lanes drawn mostly from
// the values where carries and top bits go wrong.
TEST(ByteVectors, EveryOperationKeepsToItsLaneRule) {
  std::mt19937 rng(5);
  const Byte awkward[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
  std::uniform_int_distribution<int> pick(0, 9), any(0, 255);
  const auto lane = [&] { const int k = pick(rng); return k < 7 ? awkward[k] : static_cast<Byte>(any(rng)); };
  for (int round = 0; round < 2000; ++round) {
    Lanes a, b;
    for (int j = 0; j < byte_vectors::lanes; ++j) {
      a[j] = lane();
      b[j] = pick(rng) < 3 ? a[j] : lane();
    }
    const Results expected = rule(a, b);
    {
      using namespace byte_vectors;
      EXPECT_EQ((results_of<Vec>(a, b, [](const Byte* p) { return load(p); }, [](Byte* p, Vec v) { store(p, v); },
                                 [](Vec x, Vec y) { return equal_lanes(x, y); }, [](Vec x) { return firsts(x); },
                                 [](unsigned lo, unsigned hi) { return halves(lo, hi); })),
                expected)
          << "round " << round;
    }
    {
      using namespace byte_vectors::portable;
      EXPECT_EQ((results_of<Vec>(a, b, [](const Byte* p) { return load(p); }, [](Byte* p, Vec v) { store(p, v); },
                                 [](Vec x, Vec y) { return equal_lanes(x, y); }, [](Vec x) { return firsts(x); },
                                 [](unsigned lo, unsigned hi) { return halves(lo, hi); })),
                expected)
          << "portable, round " << round;
    }
  }
  EXPECT_EQ(byte_vectors::zero_lanes(byte_vectors::repeat(0)), byte_vectors::all_lanes);
}

TEST(ByteVectors, LeftmostFirstReversesTheEightBits) {
  const std::pair<unsigned, Byte> cases[] = {
      {0x00, 0x00}, {0x01, 0x80}, {0x80, 0x01}, {0x0F, 0xF0}, {0x35, 0xAC}, {0xFF, 0xFF},
  };
  for (const auto& [lanes, pattern] : cases) EXPECT_EQ(byte_vectors::leftmost_first[lanes], pattern) << lanes;
}
}  // namespace
