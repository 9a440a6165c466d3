// The URAND linear congruential generator of Forsythe, Malcolm and Moler in
// 32-bit two's-complement arithmetic: the step shared by the random-number
// streams of the Monte Carlo modules. Products and sums wrap modulo 2^32, as
// the generator requires.
#pragma once

#include <cstdint>

namespace duvo {

struct UrandConstants {
  std::int32_t M2;   // half modulus: the largest power of two that doubling reaches (2^30)
  std::int32_t M;    // the doubling product that overflowed
  std::int32_t IA;   // multiplier 8 int(M2 pi/32) + 5
  std::int32_t IC;   // increment 2 int(M2 (1/2 - sqrt(3)/6)) + 1
  std::int32_t MIC;  // overflow bound 2 M2 - IC
  friend constexpr bool operator==(const UrandConstants&, const UrandConstants&) = default;
};

constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The constants derived from the word length by repeated multiplication with
// `factor` (2).
constexpr UrandConstants urand_constants(std::int32_t factor) {
  std::int32_t M = 1;
  std::int32_t M2 = 0;
  do {
    M2 = M;
    M = wrap_mul(factor, M2);
  } while (M > M2);
  const std::int32_t IA = 8 * static_cast<std::int32_t>(static_cast<double>(M2) * 0.09817477042468103) + 5;
  const std::int32_t IC = 2 * static_cast<std::int32_t>(static_cast<double>(M2) * 0.21132486540518713) + 1;
  return {M2, M, IA, IC, wrap_sub(wrap_mul(2, M2), IC)};
}

// The next state of a stream from its state IY.
constexpr std::int32_t urand_next(std::int32_t IY, const UrandConstants& k) {
  const std::int32_t two_m2 = wrap_mul(2, k.M2);
  const std::int32_t product = wrap_mul(IY, k.IA);
  std::int32_t y = product > k.MIC ? wrap_sub(product, two_m2) : product;
  y = wrap_add(y, k.IC);
  if (y / 2 > k.M2) y = wrap_sub(y, two_m2);
  if (y < 0) y = wrap_add(y, two_m2);
  return y;
}

// With the constants of factor two (those every stream derives) a step maps
// each state y to (IA y + IC) mod 2^31, whatever y's sign: the wrapped
// product, the two corrections by 2 M2 = 2^31 and the final sign test do
// nothing else. So the j-th state after y is (A_j y + C_j) mod 2^31 with
// A_j = IA^j and C_j = IC (1 + IA + ... + IA^(j-1)): the states of a run
// follow from the state before it, independently of each other.
inline constexpr int kUrandJump = 16;
struct UrandJumps {
  std::uint32_t A[kUrandJump], C[kUrandJump];
};
constexpr UrandJumps urand_jumps(const UrandConstants& k) {
  UrandJumps j{};
  std::uint32_t a = 1, c = 0;
  for (int n = 0; n < kUrandJump; ++n) {
    c = static_cast<std::uint32_t>(k.IA) * c + static_cast<std::uint32_t>(k.IC);
    a = static_cast<std::uint32_t>(k.IA) * a;
    j.A[n] = a & 0x7fffffffu;
    j.C[n] = c & 0x7fffffffu;
  }
  return j;
}
// The n-th state (0-based: the (n+1)-th step) after y.
constexpr std::int32_t urand_jump(const UrandJumps& J, int n, std::int32_t y) {
  return static_cast<std::int32_t>((J.A[n] * static_cast<std::uint32_t>(y) + J.C[n]) & 0x7fffffffu);
}

namespace urand_detail {
// The closed form at a few states, the least and the greatest among them.
constexpr bool factor_two_jumps_hold() {
  constexpr UrandConstants k = urand_constants(2);
  constexpr UrandJumps J = urand_jumps(k);
  for (const std::int32_t y : {-2147483647 - 1, -1, 0, 1, 12345, 2147483647}) {
    std::int32_t z = y;
    for (int n = 0; n < kUrandJump; ++n) {
      z = urand_next(z, k);
      if (z != urand_jump(J, n, y)) return false;
    }
  }
  return true;
}
static_assert(factor_two_jumps_hold());
}  // namespace urand_detail

}  // namespace duvo
