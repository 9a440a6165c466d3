// A long cylinder of argon for the resonance-radiation transport: radius 1 cm
// in 10 radial cells, a wall column at r = 1 cm, wall rows below and above a
// gas column of height 40 cm (20 rows). The 104.8 nm line of
// resonance_line.h: the lower level "AR" uniform, the upper level "AR*" in
// the fundamental diffusion mode J0(2.405 r/R) sin(pi z/H).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/units.h"
#include "state_registry.h"
#include "test_support.h"
#include "radiation/radiation.h"
#include "resonance_line.h"
#include "workcf.h"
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
#include "workrad.h"

namespace duvo {

class CylinderFixture : public ::testing::Test {
 protected:
  static constexpr double kRadius = 1.0;
  static constexpr double kHeight = 40.0;
  static constexpr int kRadialCells = 10;
  static constexpr int kRows = 20;
  static constexpr double kTemperature = test::kLineTemperature;
  static constexpr double kLifetime = test::kLineLifetime;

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

  static double doppler_width() { return test::line_doppler_width(); }
  static double centre_cross_section() { return test::line_centre_cross_section(); }

  // The whole state of one call: k0R the optical depth of the line centre
  // over the radius; photons per launching cell between nmin and nmax;
  // upper-state peak density n_up (cm^-3).
  void build(double k0R, int nmin, int nmax, double n_up = 1e10) {
    const double ng = k0R / (centre_cross_section() * kRadius);
    test::resonance_line_case(nmin, nmax, ng);
    Workjexi1& i1 = workjexi1;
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
        workcfgas.TSPEC(i, j, 1) = workcfgas.TSPEC(i, j, 2) = kTemperature;
        workjexr1.DENS(i, j, 1) = static_cast<float>(ng);
        const double mode = std::cyl_bessel_j(0.0, 2.404825557695773 * r / kRadius) * std::sin(M_PI * z / kHeight);
        workjexr1.DENS(i, j, 2) = static_cast<float>(std::max(0.0, n_up * mode));
        workjexr2.VOLC(i, j) =
            static_cast<float>(i == 1 ? M_PI * 0.25 * DR * DR * DZ : 2.0 * M_PI * r * DR * DZ);
      }
  }

  // The trap factor of the one line at depth k0R (a fresh state).
  double single_line_trap_factor(double k0R) {
    reset_all_state();
    build(k0R, 10, 40);
    radiation_trapping(workjexr1.DENS);
    return workrad.TRAPFACTOR(1, 1);
  }

  std::unique_ptr<test::ScratchDir> dir;
};

}  // namespace duvo
