// Small helpers shared by the files of the potential solve.
#pragma once

#include "potential_arrays.h"
#include "workjexr2.h"

namespace duvo::potential_detail {

// Node spacings of the mesh (cm), kept in single precision.
inline double dr(int i) { return static_cast<double>(workjexr2.DRC(i)); }
inline double dz(int j) { return static_cast<double>(workjexr2.DZC(j)); }
// The sum of two 32-bit coefficients, formed in single precision and widened.
inline double fsum(float a, float b) { return static_cast<double>(a + b); }

// Multiplies the four direct coefficients of node (i, j) by f.
inline void scale_direct(int i, int j, double f) {
  auto& k2 = workkind2;
  k2.CPHI_IP(i, j) *= f;
  k2.CPHI_IM(i, j) *= f;
  k2.CPHI_JP(i, j) *= f;
  k2.CPHI_JM(i, j) *= f;
}
// And the four corner coefficients.
inline void scale_corners(int i, int j, double f) {
  auto& wg = workglobal;
  wg.CPHI_IPJP(i, j) *= f;
  wg.CPHI_IPJM(i, j) *= f;
  wg.CPHI_IMJP(i, j) *= f;
  wg.CPHI_IMJM(i, j) *= f;
}

}  // namespace duvo::potential_detail
