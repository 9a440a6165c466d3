// Selections the push makes on values that change at random from electron
// to electron (which half of its cell an electron is in), done by bit masks
// instead of branches: a branch on such a value is mispredicted about every
// other time, which costs more than the selection itself.
#pragma once

#include <bit>
#include <cstdint>

namespace duvo {

// max(x, 0) for a float, without a branch; a zero or a NaN with the sign
// bit set gives +0.
[[gnu::always_inline]] inline float positive_part(float x) {
  const auto b = std::bit_cast<std::int32_t>(x);
  return std::bit_cast<float>(b & ~(b >> 31));
}

// std::min, std::max and std::clamp by value, with the same comparisons
// (the standard ones return references, and a load through a selected
// reference keeps a branch in a loop that would otherwise run in vector
// registers).
template <class T>
[[gnu::always_inline]] inline T min_of(T a, T b) {
  return b < a ? b : a;
}
template <class T>
[[gnu::always_inline]] inline T max_of(T a, T b) {
  return a < b ? b : a;
}
template <class T>
[[gnu::always_inline]] inline T clamp_of(T v, T lo, T hi) {
  return v < lo ? lo : (hi < v ? hi : v);
}

}  // namespace duvo
