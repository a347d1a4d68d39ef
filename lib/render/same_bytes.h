#pragma once
#include <cstring>

// Byte for byte: values that compare equal but differ in their bytes (0 and -0, or an operation's unused bytes)
// count as different, which only costs a render done in full.
template <typename T>
bool same_bytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
