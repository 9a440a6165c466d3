// The search for a collision partner among the bulk electrons of a cell:
// the quantile level below the deviate, then the first energy bin whose
// cumulative share reaches it.
#pragma once

#include <span>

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
inline int partner_bin(std::span<const float> row, int start, int top, float R1) {
  const float* c = row.data();
  int l = start;
  while (l < top && R1 > c[l]) ++l;
  return l;
}

}  // namespace duvo
