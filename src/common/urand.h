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

}  // namespace duvo
