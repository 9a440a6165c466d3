// The 104.8 nm resonance line of argon for the radiation-transport tests and
// benchmark: species 1 "AR" (the lower level), 2 "AR*" (the upper level);
// reaction 1 "AR* > AR" is the radiative decay with a natural lifetime of
// 1 ms; resonance broadening by "AR" gives a collision frequency of 1e6/s
// (complete redistribution: the collision time is 1e-3 of the lifetime) at a
// damping of 6e-5 (a Doppler line), gas at 300 K.
#pragma once

#include <cmath>

#include "workjexc1.h"
#include "workjexc8.h"
#include "workjexd1.h"
#include "workjexd8.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr6.h"
#include "workjexr8.h"

namespace duvo::test {

inline constexpr double kLineTemperature = 300.0;
inline constexpr double kLineLifetime = 1e-3;
inline constexpr double kLineCollisions = 1e6;

// Doppler width (Hz) of the line, and its line-centre cross section (cm^2)
// from the Einstein coefficient and the Gaussian profile's centre value.
inline double line_doppler_width() {
  return std::sqrt(7.65072e-16 * kLineTemperature / (39.95 * 1.67e-24)) * (3e17 / 104.8) / 3e10;
}
inline double line_centre_cross_section() {
  const double lambda = 104.8e-7;
  return lambda * lambda / kLineLifetime * 2.0 * std::sqrt(std::log(2.0) / M_PI) / line_doppler_width() / (8.0 * M_PI);
}

// Options, species and mechanism of one call; photons per launching cell
// between nmin and nmax; ng the ground-state density (cm^-3) the broadening
// coefficient is set for.
inline void resonance_line_case(int nmin, int nmax, double ng) {
  Workjexi2& i2 = workjexi2;
  i2.ITER = 1;
  i2.ITERATIONS = 1;
  i2.ISEED = 45837;
  i2.IRNUM = 1;
  workjexi4.ISNUM = 2;
  workjexi4.IWSPECTRUM = 0;
  workjexc1.SPNAME(1) = "AR";
  workjexc1.SPNAME(2) = "AR*";
  workjexr6.SPMASS(1) = workjexr6.SPMASS(2) = 39.95f;
  Workjexi1& i1 = workjexi1;
  i1.NRXREAC(1) = 1;
  i1.NRXPEND(1) = 6;
  i1.IRXSPEC(1, 1) = 2;
  i1.IRXSPEC(6, 1) = 1;
  workjexd1.RATEA(1) = 1.0 / kLineLifetime;

  Workjexi10& o = workjexi10;
  o.IRADTRANS = 1;
  o.IHVTRANSITION = 1;
  o.INOISOTOPES(1) = 1;
  o.INOHFS(1) = 1;
  o.NUMPHOTONS_MIN = nmin;
  o.NUMPHOTONS_MAX = nmax;
  o.IVPNTS = 301;
  o.IARADVAL = 2;
  o.IWLDOP = 3;
  o.ISAME = 1;
  workjexr8.FACPFR = 0.0f;
  workjexd8.XCENTERWAVE(1) = 104.8;
  workjexd8.XTNATURAL(1) = kLineLifetime;
  workjexd8.G2G1_RAD(1) = 1.0;
  workjexd8.FRACLOR = 1e-4;
  workjexc8.CUP(1) = "AR*";
  workjexc8.CLO(1) = "AR";
  workjexc8.SAMESPECIES(1) = "AR";

  const double mu = 39.95 * 39.95 / (2.0 * 39.95) * 1.67e-24;
  const double speed = std::sqrt(static_cast<double>(4.14e-16f) * kLineTemperature / mu);
  workjexd8.XKSAMECOL(1) = kLineCollisions / (speed * ng);
}

}  // namespace duvo::test
