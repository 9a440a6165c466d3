// The search for a collision partner among the bulk electrons of a cell:
// the quantile level below the deviate, then the first energy bin whose
// cumulative share reaches it; and the test whether the pair collides.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include <immintrin.h>

#include "rates/branch_free.h"

namespace duvo {

// The first level m of 1..nee whose share m/nee (single precision) is not
// below R1; nee when every share is. m/nee rises with m, so the first such
// level lies within a step of R1*nee and counting from there gives the
// level counting up from 1 gives, for every R1 (level 1 for a NaN).
inline int partner_level(float R1, int nee) {
  const float x = R1 * static_cast<float>(nee);
  int m = x >= 1.0f ? (x < static_cast<float>(nee) ? static_cast<int>(x) : nee) : 1;
  while (m > 1 && !(static_cast<float>(m - 1) / static_cast<float>(nee) < R1)) --m;
  while (m < nee && static_cast<float>(m) / static_cast<float>(nee) < R1) ++m;
  return m;
}

// From bin start up, the first bin below top whose cumulative share is not
// below R1, else top. row is the cell's cumulative distribution with its
// bins side by side (bins 0..top at least); start is in 1..top.
// Eight bins are compared at a time (a walk is some ten bins, past the
// cell's quantile level) in two vector compares, their answers gathered in a
// mask whose lowest set bit is the first bin that stops the walk ("not
// above", so a NaN share stops it as in the walk); the same bin as one bin
// after the other for any row, rising or not.
inline int partner_bin(std::span<const float> row, int start, int top, float R1) {
  const float* c = row.data();
  int l = start;
  const __m128 r = _mm_set1_ps(R1);
  for (; l + 8 <= top; l += 8) {
    const auto low = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpngt_ps(r, _mm_loadu_ps(c + l))));
    const auto high = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpngt_ps(r, _mm_loadu_ps(c + l + 4))));
    const unsigned stops = low | (high << 4);
    if (stops != 0) return l + std::countr_zero(stops);
  }
  while (l < top && R1 > c[l]) ++l;
  return l;
}

// Whether an electron collides with its partner over its last step: -ln R4
// (single precision) at most the step's collision number A (B ln L) formed in
// double precision and rounded to single, A the step's length times the
// bulk density times the relative speed, B the cross section's 4 pi b^2, L
// the Coulomb logarithm's argument. The number is a few hundredths in most
// steps, so nearly every deviate fails by far: -ln R4 >= 1 - R4, and
// ln L < (e + 1) ln 2 for an L of binary exponent e, so a deviate whose
// 1 - R4 (with a margin for the rounding of the logarithm) is above the
// number formed with that bound fails without either logarithm. The answer
// is that of the test with both logarithms for every argument: the bound is
// taken only where it is one (A and B not negative, L finite and not
// negative), and a NaN anywhere takes the full test. coulomb_surely_misses
// is the bound's part: true where the bound alone decides the pair misses.
inline bool coulomb_surely_misses(float R4, double A, double B, float L) {
  const auto bits = std::bit_cast<std::uint32_t>(L);
  const int e = static_cast<int>(bits >> 23);  // biased exponent with the sign bit above it
  const double log_bound = static_cast<double>(max_of(e - 126, 0)) * 0.69315;
  const float bound = static_cast<float>(A * (B * log_bound));
  // Without branches, for the loops that test many electrons at once.
  return (A >= 0.0) & (B >= 0.0) & (e < 255) & ((1.0 - static_cast<double>(R4)) * 0.99 > static_cast<double>(bound));
}

inline bool coulomb_collides(float R4, double A, double B, float L) {
  if (coulomb_surely_misses(R4, A, B, L)) return false;
  const double number = A * (B * std::log(static_cast<double>(L)));
  return -std::log(R4 + 1.0e-30f) <= static_cast<float>(number);
}

}  // namespace duvo
