// The cosine of an RF phase, 2 pi (fraction of the cycle) + the field's
// phase, taken once per electron and field set in every sub-step of the push.
// The library cosine handles any argument and spends most of its time
// finding out that this one is small; here the argument is reduced by the
// nearest multiple of pi/2 in two parts (exact for |x| below 2^19) and the
// cosine or sine of the remainder taken from the minimax polynomials of the
// classic freely distributable kernels (Sun's fdlibm, k_cos.c and k_sin.c):
// at most 2.3e-16 from the library's value, one unit in the last place of a
// value near 1. Arguments beyond 1e5 rad or not finite go to the library
// cosine.
//
// The kernels' coefficients and form come from fdlibm, whose notice follows:
// ====================================================
// Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//
// Developed at SunPro, a Sun Microsystems, Inc. business.
// Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice
// is preserved.
// ====================================================
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace duvo {

namespace rf_cosine_detail {

// cos(x + y) for |x + y| <= pi/4, y the tail of x.
[[gnu::always_inline]] inline double kernel_cos(double x, double y) {
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double w = z * z;
  const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
  const double hz = 0.5 * z;
  const double one_minus = 1.0 - hz;
  return one_minus + (((1.0 - one_minus) - hz) + (z * r - x * y));
}

// sin(x + y) for |x + y| <= pi/4, y the tail of x.
[[gnu::always_inline]] inline double kernel_sin(double x, double y) {
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double w = z * z;
  const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
  const double v = z * x;
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

}  // namespace rf_cosine_detail

// Arguments up to this size are reduced here; larger ones (and those not
// finite) go to the library's cosine.
inline constexpr double kRfCosReach = 1.0e5;

namespace rf_cosine_detail {

// x reduced by the nearest multiple k of pi/2: the remainder y0 + y1 and
// k's quadrant in the lowest bits of q.
struct Reduced {
  double y0, y1;
  std::uint64_t q;
};

[[gnu::always_inline]] inline Reduced reduce(double x) {
  constexpr double inv_pio2 = 6.36619772367581382433e-01;
  constexpr double pio2_hi = 1.57079632673412561417e+00;  // first 33 bits of pi/2
  constexpr double pio2_lo = 6.07710050650619224932e-11;  // pi/2 - pio2_hi
  // The nearest integer k to x / (pi/2), ties to even as nearbyint rounds:
  // adding and taking away 1.5 * 2^52 leaves no fraction bits (|x / (pi/2)|
  // is far below 2^51), and needs no call into the library. The sum's
  // lowest mantissa bits are k's own (two's complement), which gives the
  // quadrant without a conversion to an integer.
  constexpr double round_shift = 6755399441055744.0;
  const double shifted = x * inv_pio2 + round_shift;
  const double k = shifted - round_shift;
  const double r = x - k * pio2_hi;  // exact: k has at most 17 bits
  const double t = k * pio2_lo;
  const double y0 = r - t;
  const double y1 = (r - y0) - t;
  return {y0, y1, std::bit_cast<std::uint64_t>(shifted)};
}

}  // namespace rf_cosine_detail

// The cosine and the sine of x for |x| <= kRfCosReach from one reduction
// and one pair of kernels, without a branch, so that a loop over many
// arguments runs in vector registers: both kernels, then the quadrant's
// choice and sign by bit masks (the quadrant of an electron's phase is
// random, and a branch on it would be mispredicted every other time).
[[gnu::always_inline]] inline void rf_cos_sin_reduced(double x, double& cos_x, double& sin_x) {
  using namespace rf_cosine_detail;
  const auto [y0, y1, q] = reduce(x);
  const std::uint64_t odd = 0 - (q & 1);  // quadrants 1 and 3: the kernels trade places
  const auto c = std::bit_cast<std::uint64_t>(kernel_cos(y0, y1));
  const auto s = std::bit_cast<std::uint64_t>(kernel_sin(y0, y1));
  cos_x = std::bit_cast<double>(((s & odd) | (c & ~odd)) ^ (((q + 1) & 2) << 62));  // negated in quadrants 1, 2
  sin_x = std::bit_cast<double>(((c & odd) | (s & ~odd)) ^ ((q & 2) << 62));        // negated in quadrants 2, 3
}

// The cosine of x for |x| <= kRfCosReach, without a branch.
[[gnu::always_inline]] inline double rf_cos_reduced(double x) {
  double cos_x = 0.0, sin_x = 0.0;
  rf_cos_sin_reduced(x, cos_x, sin_x);
  return cos_x;
}

[[gnu::always_inline]] inline double rf_cos(double x) {
  if (!(std::abs(x) <= kRfCosReach)) return std::cos(x);
  return rf_cos_reduced(x);
}

}  // namespace duvo
