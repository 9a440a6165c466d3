// Helpers of the species tests: one call with a throw-away descriptor, the
// ln(E)/E continuation in double precision, and a table of (what, function,
// process, energy, expected) cases checked to 1e-5.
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

// [ln(E)/E] / [ln(E0)/E0]
inline double lnfall(double E0, double E) { return (std::log(E) / E) / (std::log(E0) / E0); }

struct XsCase {
  const char* what;
  SpeciesXsFn fn;
  int I;
  float E;
  double expected;
};

inline void expect_cases(std::span<const XsCase> cases) {
  for (const auto& c : cases) {
    EXPECT_NEAR(call(c.fn, c.E, c.I), c.expected, 1e-5 * c.expected + 1e-30) << c.what;
  }
}

}  // namespace duvo::test
