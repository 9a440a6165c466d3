// Helpers of the species tests: one call with a throw-away descriptor, a
// descriptor full of values no function writes, the ln(E)/E continuation in
// double precision, and a table of (what, function, process, energy,
// expected) cases checked to 1e-5 (or the case's own relative tolerance).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "sigmabank/species.h"

namespace duvo::test {

inline float call(SpeciesXsFn fn, float E, int I) {
  XsDescriptor d;
  return fn(E, I, d);
}

// A descriptor full of values no function writes, to see what a call leaves.
inline XsDescriptor stale() {
  XsDescriptor d;
  d.THRESH = -777.0f;
  d.XNSCAT = 77.0f;
  d.ICOLION = 7;
  d.TITLE = "STALE TITLE";
  d.XLIFE = 7.0f;
  d.IUNK = 77;
  d.ISPCOL = 7777;
  d.PRODUCTS = {SpeciesName("S1"), SpeciesName("S2"), SpeciesName("S3")};
  d.EBAR = 77.0f;
  d.EBION = 77.0f;
  d.NPROD = 3;
  return d;
}

// [ln(E)/E] / [ln(E0)/E0]
inline double lnfall(double E0, double E) { return (std::log(E) / E) / (std::log(E0) / E0); }

struct XsCase {
  const char* what;
  SpeciesXsFn fn;
  int I;
  float E;
  double expected;
  double tol = 1e-5;  // relative
};

inline void expect_cases(std::span<const XsCase> cases) {
  for (const auto& c : cases) {
    EXPECT_NEAR(call(c.fn, c.E, c.I), c.expected, c.tol * c.expected + 1e-30) << c.what;
  }
}

}  // namespace duvo::test
