// A long cylinder of argon for the resonance-radiation transport: radius 1 cm
// in 10 radial cells, a wall column at r = 1 cm, wall rows below and above a
// gas column of height 40 cm (20 rows). Species 1 "AR" (the lower level,
// uniform), 2 "AR*" (the upper level, in the fundamental diffusion mode
// J0(2.405 r/R) sin(pi z/H)); reaction 1 "AR* > AR" is the radiative decay.
// The 104.8 nm line with a natural lifetime of 1 ms; resonance broadening by
// "AR" gives a collision frequency of 1e6/s (complete redistribution: the
// collision time is 1e-3 of the lifetime) at a damping of 6e-5 (a Doppler
// line).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/units.h"
#include "state_registry.h"
#include "test_support.h"
#include "workjexc1.h"
#include "workjexc8.h"
#include "workjexd1.h"
#include "workjexd8.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workjexr8.h"

namespace duvo {

class CylinderFixture : public ::testing::Test {
 protected:
  static constexpr double kRadius = 1.0;
  static constexpr double kHeight = 40.0;
  static constexpr int kRadialCells = 10;
  static constexpr int kRows = 20;
  static constexpr double kTemperature = 300.0;
  static constexpr double kLifetime = 1e-3;
  static constexpr double kCollisions = 1e6;

  void SetUp() override {
    reset_all_state();
    dir = std::make_unique<test::ScratchDir>();
    open_unit(kReportUnit, "jex.out", FileStatus::New);
  }
  void TearDown() override {
    if (unit_is_open(kReportUnit)) close_unit(kReportUnit);
    dir.reset();
    reset_all_state();
  }

  // The report written so far (closes it).
  std::string report() {
    if (unit_is_open(kReportUnit)) close_unit(kReportUnit);
    return test::read_file("jex.out");
  }

  // Line-centre cross section of the Doppler line (cm^2), from the
  // Einstein coefficient and the Gaussian profile's centre value.
  static double doppler_width() {
    return std::sqrt(7.65072e-16 * kTemperature / (39.95 * 1.67e-24)) * (3e17 / 104.8) / 3e10;
  }
  static double centre_cross_section() {
    const double lambda = 104.8e-7;
    return lambda * lambda / kLifetime * 2.0 * std::sqrt(std::log(2.0) / M_PI) / doppler_width() / (8.0 * M_PI);
  }

  // The whole state of one call: k0R the optical depth of the line centre
  // over the radius; photons per launching cell between nmin and nmax;
  // upper-state peak density n_up (cm^-3).
  void build(double k0R, int nmin, int nmax, double n_up = 1e10) {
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
    workjexd1.RATEA(1) = 1.0 / kLifetime;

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
    workjexd8.XTNATURAL(1) = kLifetime;
    workjexd8.G2G1_RAD(1) = 1.0;
    workjexd8.FRACLOR = 1e-4;
    workjexc8.CUP(1) = "AR*";
    workjexc8.CLO(1) = "AR";
    workjexc8.SAMESPECIES(1) = "AR";

    const double ng = k0R / (centre_cross_section() * kRadius);
    const double mu = 39.95 * 39.95 / (2.0 * 39.95) * 1.67e-24;
    const double speed = std::sqrt(static_cast<double>(4.14e-16f) * kTemperature / mu);
    workjexd8.XKSAMECOL(1) = kCollisions / (speed * ng);

    const double DR = kRadius / kRadialCells, DZ = kHeight / kRows;
    workjexr2.DR = static_cast<float>(DR);
    workjexr2.DZ = static_cast<float>(DZ);
    workjexr4.RADIUS = static_cast<float>(kRadius + DR);
    workjexr4.HEIGHT = static_cast<float>(kHeight + 2.0 * DZ);
    i1.IRBINS = kRadialCells + 1;
    i1.IZBINS = kRows + 2;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) {
        const bool wall = i == i1.IRBINS || j == 1 || j == i1.IZBINS;
        workjexi3.IMESHM(i, j) = wall ? 3 : 0;
        workjexi3.IMESH(i, j) = wall ? 3 : 0;
        i1.IPLASMA(i, j) = 1;
        const double r = (i - 1) * DR, z = (j - 1) * DZ - DZ;
        workjexd1.TSPEC(i, j, 1) = workjexd1.TSPEC(i, j, 2) = kTemperature;
        workjexr1.DENS(i, j, 1) = static_cast<float>(ng);
        const double mode = std::cyl_bessel_j(0.0, 2.404825557695773 * r / kRadius) * std::sin(M_PI * z / kHeight);
        workjexr1.DENS(i, j, 2) = static_cast<float>(std::max(0.0, n_up * mode));
        workjexr2.VOLC(i, j) =
            static_cast<float>(i == 1 ? M_PI * 0.25 * DR * DR * DZ : 2.0 * M_PI * r * DR * DZ);
      }
  }

  std::unique_ptr<test::ScratchDir> dir;
};

}  // namespace duvo
