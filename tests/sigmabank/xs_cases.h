// Helpers of the species tests: one call with a throw-away descriptor, the
// ln(E)/E continuation in double precision, and a table of (what, function,
// process, energy, expected) cases checked to 1e-5.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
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

// A de-excitation by detailed balance: process I of fn is the lower state's
// process J at E' = E + dE + extra (formed in single precision), times
// E' / (E + 0.001).
struct XsDown {
  const char* what;
  SpeciesXsFn fn;
  int I;
  SpeciesXsFn lower;
  int J;
  float dE;
};

inline void expect_downward(std::span<const XsDown> cases, float extra, std::initializer_list<float> energies) {
  for (const auto& c : cases) {
    for (float E : energies) {
      const float EE = E + c.dE + extra;
      const double expected = static_cast<double>(call(c.lower, EE, c.J)) * EE / (E + 0.001);
      EXPECT_NEAR(call(c.fn, E, c.I), expected, 1e-5 * expected + 1e-35) << c.what << " at " << E;
    }
  }
}

}  // namespace duvo::test
