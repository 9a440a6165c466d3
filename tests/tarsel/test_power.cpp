// The power stage: deposition and normalisation of each coil set to its
// requested power, the coil drive that follows it, the stochastic heating
// correction, the pulse and capacitive power factors, the RF current per
// electron, and the RF magnetic field of the solution.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "common/errors.h"
#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/tarsel.h"
#include "tarsel/tarsel_state.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workservices.h"

namespace duvo {
namespace {

// A Cartesian chamber of equal cells: `plasma_rows` rows of plasma on top of
// rows of a conducting solid X, field amplitude `amp` and conductivity
// `sigma` in every cell.
void uniform_power_chamber(int rows, int plasma_rows, float sigma, float amp) {
  test::RfChamber c;
  c.rows = test::plasma_map(5, rows);
  for (int r = plasma_rows; r < rows; ++r) c.rows[static_cast<std::size_t>(r)] = std::string(5, 'X');
  c.ixz = 1;
  test::set_chamber(c);
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= 5; ++i) {
      tarsel_work.SIGR(i, j) = sigma;
      worktarselr1.ETHAMP(i, j, 1) = amp;
      worktarselr1.ETHPHS(i, j, 1) = 1.0f;
    }
  tarsel_saved.XICUR(1) = 1.0f;
  worktarselr3.DEPFAC(1) = worktarselr3.DEPFAC(2) = 1.0f;
  worktarselr5.PULSEFAC(1) = worktarselr5.PULSEFAC(2) = 1.0f;
}

float window_volume() {
  float v = 0.0f;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) v += workjexr2.VOLC(i, j);
  return v;
}

float deposited() {
  float p = 0.0f;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) p += worktarselr2.POWCELL(i, j, 1) * workjexr2.VOLC(i, j);
  return p;
}

TEST(PowerNormalisation, EachCoilSetDepositsItsRequestedPower) {
  struct Case {
    const char* name;
    float cap, losses;
    int res;           // IPWRNORM_RES
    int match_power;   // IMATCH_POWER
    float reflection;  // REFLCOEF
    float S;           // expected power scale factor
    float target;      // expected PREQTOT
  };
  // The field deposits 800 W before normalisation; 500 W are requested.
  const Case cases[] = {
      {"field power only", 0.0f, 0.0f, 1, 0, 0.0f, 500.0f / 800.0f, 500.0f},
      {"capacitive power and circuit losses count", 100.0f, 100.0f, 1, 0, 0.0f, 0.5f, 500.0f},
      {"losses not counted", 100.0f, 100.0f, 0, 0, 0.0f, 500.0f / 900.0f, 500.0f},
      {"reflected power withheld from iteration 10", 100.0f, 100.0f, 1, 10, 0.2f, 0.4f, 400.0f},
      {"a negative balance counts its positive terms", -2000.0f, 100.0f, 1, 0, 0.0f, 500.0f / 900.0f, 500.0f},
  };
  for (const Case& c : cases) {
    uniform_power_chamber(4, 4, 1.0f, 1.0f);
    const float amp = std::sqrt(2.0f * 800.0f / (1.0f * window_volume()));
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 5; ++i) worktarselr1.ETHAMP(i, j, 1) = amp;
    workjexr5.PWRNORM(1) = 500.0f;
    worktarselr5.PCAPAVE(1) = c.cap;
    tarsel_saved.RPOWER_COIL(1) = 0.25f * c.losses;
    tarsel_saved.RPOWER_MATCH(1) = 0.75f * c.losses;
    workjexi2.IPWRNORM_RES = c.res;
    workjexi4.IMATCH_POWER = c.match_power;
    worktarselr5.REFLCOEF(1) = c.reflection;
    workjexi2.ITER = 10;
    workjexi2.ICOILS = 1;
    workjexi3.NCOILP(1) = 1;
    workjexr7.RELCURC(1) = 2.0f;
    deposit_and_normalise(1);
    EXPECT_NEAR(deposited(), c.S * 800.0f, 1e-4f * 800.0f) << c.name;
    EXPECT_NEAR(tarsel_saved.XNORM(1), std::sqrt(c.S), 1e-6f) << c.name;
    EXPECT_NEAR(worktarselr1.ETHAMP(3, 2, 1), std::sqrt(c.S) * amp, 1e-5f * amp) << c.name;
    EXPECT_NEAR(workjexr7.RELCURC(1), 2.0f * std::sqrt(c.S), 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(worktarselr5.PREQTOT, c.target) << c.name;
  }
  // The case of the normalisation's own check: S = 0.5, XNORM = 0.7071068.
  EXPECT_FLOAT_EQ(std::sqrt(0.5f), 0.7071068f);
}

TEST(PowerNormalisation, FieldWithoutAbsorptionIsKeptAndReported) {
  test::ReportCapture report;
  uniform_power_chamber(4, 4, 0.0f, 3.0f);  // a vacuum field
  workjexr5.PWRNORM(1) = 500.0f;
  workjexi2.ICOILS = 1;
  workjexi3.NCOILP(1) = 1;
  workjexr7.RELCURC(1) = 1.0f;
  deposit_and_normalise(1);
  EXPECT_EQ(worktarselr1.ETHAMP(2, 2, 1), 3.0f);
  EXPECT_EQ(tarsel_saved.XNORM(1), 1.0f);
  EXPECT_EQ(tarsel_saved.XINORM1(1), 1.0f);
  EXPECT_EQ(workjexr7.RELCURC(1), 1.0f);
  EXPECT_EQ(deposited(), 0.0f);
  const auto lines = report.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "     **** WARNING: NO POWER IS ABSORBED FROM COIL SET  1. ****");
}

TEST(PowerNormalisation, CellWithoutFieldTakesTheMeanPhaseOfItsNeighbours) {
  uniform_power_chamber(4, 4, 1.0f, 1.0f);
  worktarselr1.ETHAMP(3, 2, 1) = 0.0f;
  worktarselr1.ETHPHS(4, 2, 1) = 2.0f;  // neighbours: 2, 1, 1, 1
  workjexr5.PWRNORM(1) = 10.0f;
  deposit_and_normalise(1);
  EXPECT_FLOAT_EQ(worktarselr1.ETHPHS(3, 2, 1), 1.25f);
  EXPECT_EQ(worktarselr2.POWCELL(3, 2, 1), 0.0f);
}

TEST(PowerNormalisation, EachCoilSetScalesOnlyItsOwnCoilsInTheCircuitModel) {
  uniform_power_chamber(4, 4, 1.0f, 1.0f);
  const float amp = std::sqrt(2.0f * 800.0f / window_volume());
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) worktarselr1.ETHAMP(i, j, 2) = amp;
  workjexi4.ICIRCUIT = 1;
  workjexi2.ICOILS = 3;
  workjexi3.NCOILP(1) = 1;
  workjexi3.NCOILP(2) = 2;
  workjexi3.NCOILP(3) = 2;
  for (int n = 1; n <= 3; ++n) {
    worktarselr7.ICOILC(n) = static_cast<float>(n + 1);
    workjexd1.VRFCOIL(n) = 100.0;
  }
  workjexr5.PWRNORM(2) = 200.0f;  // S = 0.25, XNORM = 0.5
  deposit_and_normalise(2);
  EXPECT_FLOAT_EQ(tarsel_saved.XIMAX(2), 4.0f);  // the set's largest current before scaling
  EXPECT_EQ(worktarselr7.ICOILC(1), 2.0f);
  EXPECT_EQ(workjexd1.VRFCOIL(1), 100.0);
  EXPECT_NEAR(worktarselr7.ICOILC(3), 2.0f, 1e-5f);
  EXPECT_NEAR(workjexd1.VRFCOIL(2), 50.0, 1e-4);
}

TEST(PowerNormalisation, StochasticHeatingReplacesThePlasmaShare) {
  struct Case {
    int plasma_rows;  // of 5 equal rows or 2
    int rows;
    float powstoch, powplasma1;
    float correction;
    bool warning;
  };
  const Case cases[] = {
      {2, 5, 3.0f, 1.0f, 1.8f, false},    // f = 0.4, ratio 3
      {1, 2, 200.0f, 1.0f, 50.0f, true},  // f = 0.5, ratio 200: 100.5, limited
      {1, 2, 0.0f, 1.0f, 0.5f, false},    // f = 0.5, no stochastic power
      {1, 2, 5.0f, 0.0f, 1.0f, false},    // no plasma power of the last iteration: no correction
  };
  for (const Case& c : cases) {
    test::ReportCapture report;
    uniform_power_chamber(c.rows, c.plasma_rows, 1.0f, 2.0f);
    workjexi2.ISTOCH = 2;
    workjexi2.ITER = 3;
    tarsel_saved.POWSTOCH = c.powstoch;
    tarsel_saved.POWPLASMA1 = c.powplasma1;
    workjexr5.PWRNORM(1) = 100.0f;
    const float psum = 0.5f * 4.0f * window_volume();
    deposit_and_normalise(1);
    const float x = tarsel_saved.XNORM(1);
    EXPECT_NEAR(100.0f / (psum * x * x), c.correction, 1e-4f * c.correction) << c.powstoch;
    EXPECT_EQ(report.lines().size() > 1, c.warning) << c.powstoch;
  }
}

TEST(PowerNormalisation, RfCurrentPerElectronIsThatOfTheFirstCoilSet) {
  test::RfChamber c;
  c.rows = test::plasma_map(4, 4);
  test::set_chamber(c);
  workjexi2.ICOILP = 2;
  workservicesi1.IESPEC = 3;
  const float omega = 8.0e7f, nu = 2.0e7f, sigma = 0.1f, ne = 1.0e10f;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) {
      worktarselr1.SIGMAP(i, j) = sigma;
      worktarselr1.COLFREQ(i, j) = nu;
      workjexr1.DENS(i, j, 3) = ne;
      worktarselr1.ETHAMP(i, j, 1) = 5.0f;
      worktarselr1.ETHPHS(i, j, 1) = 0.5f;
      worktarselr1.ETHAMP(i, j, 2) = 7.0f;
      worktarselr1.ETHPHS(i, j, 2) = 2.0f;
    }
  float w = omega;
  ecurrent(w);
  // J = sigma (1 - i omega/nu) E: |J| = sigma |E| sqrt(1 + (omega/nu)^2),
  // phase that of E less atan(omega/nu).
  const double J = sigma * 5.0 * std::sqrt(1.0 + 16.0);
  EXPECT_NEAR(worktarselr1.JMCNE(2, 3), J / ne, 1e-5 * J / ne);
  EXPECT_NEAR(worktarselr1.JMCPH(2, 3), 0.5 - std::atan(4.0), 1e-5);
}

TEST(CoilPowerFactors, PulsedWaveformHasUnitMeanAndFollowsSimulatedTime) {
  struct Case {
    const char* name;
    int points;         // ICOILPULSE
    double at_periods;  // TIMEKIN - COILPULSE_TSTART in periods
    float factor;
  };
  const Case cases[] = {
      {"mid-period", 4, 0.5, 4.0f / 3.0f},     {"start of the period: never zero", 4, 0.0, 1.0e-6f},
      {"a later period", 4, 2.5, 4.0f / 3.0f}, {"before the pulsing starts", 4, -0.5, 1.0f},
      {"not normalised", -4, 0.5, 2.0f},
  };
  for (const Case& c : cases) {
    test::RfChamber ch;
    ch.rows = test::plasma_map(3, 3);
    test::set_chamber(ch);
    Workjexr5& r5 = workjexr5;
    workjexi2.ICOILPULSE = c.points;
    r5.COILPULSE_TPERIOD = 1.0e-3f;
    r5.COILPULSE_TSTART = 2.0e-3f;
    r5.DTPOS = 1.0e-6f;
    const float times[] = {0.0f, 0.25f, 0.75f, 1.0f}, powers[] = {0.0f, 2.0f, 2.0f, 0.0f};
    for (int p = 1; p <= 4; ++p) {
      r5.COILPULSE_TTAB(1, p) = times[p - 1];
      r5.COILPULSE_PTAB(1, p) = powers[p - 1];
    }
    workjexi2.ITER = 1;
    workcfgas.TIMEKIN =
        static_cast<double>(r5.COILPULSE_TSTART) + c.at_periods * static_cast<double>(r5.COILPULSE_TPERIOD);
    coil_pulse_factors();
    // The deck's points stay as given (times in periods, powers unscaled).
    EXPECT_EQ(r5.COILPULSE_PTAB(1, 2), 2.0f) << c.name;
    EXPECT_EQ(r5.COILPULSE_TTAB(1, 4), 1.0f) << c.name;
    EXPECT_NEAR(worktarselr5.PULSEFAC(1), c.factor, 1e-3f * c.factor) << c.name;
    EXPECT_EQ(worktarselr3.DEPFAC(1), worktarselr5.PULSEFAC(1)) << c.name;
    // A later iteration at the same time takes the waveform the first one
    // set up (times in seconds, powers scaled), not the deck's points again.
    workjexi2.ITER = 2;
    coil_pulse_factors();
    EXPECT_NEAR(worktarselr5.PULSEFAC(1), c.factor, 1e-3f * c.factor) << c.name;
  }
}

TEST(CoilPowerFactors, PulseSetUpGuardsItsInput) {
  test::RfChamber ch;
  ch.rows = test::plasma_map(3, 3);
  test::set_chamber(ch);
  Workjexr5& r5 = workjexr5;
  workjexi2.ICOILPULSE = -4;
  r5.COILPULSE_TPERIOD = 1.0f;
  // Two points at the start of the period: the step takes the later value.
  const float times[] = {0.0f, 0.0f, 0.5f, 1.0f}, powers[] = {1.0f, 3.0f, 3.0f, 1.0f};
  for (int p = 1; p <= 4; ++p) {
    r5.COILPULSE_TTAB(1, p) = times[p - 1];
    r5.COILPULSE_PTAB(1, p) = powers[p - 1];
  }
  // Without a species named "E" no source floor is set; with one, the floor
  // goes to the positive ions by charge.
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "AR";
  workjexc1.SPNAME(2) = "AR^";
  workjexi1.ICHARGE(2) = 1;
  workjexi2.ITER = 1;
  workcfgas.TIMEKIN = 0.0;
  coil_pulse_factors();
  EXPECT_EQ(workservicesi1.IESPEC, 0);
  EXPECT_EQ(worktarselr5.SRCMIN(2), 0.0f);
  EXPECT_EQ(worktarselr5.PULSEFAC(1), 3.0f);

  test::set_chamber(ch);
  workjexi2.ICOILPULSE = 4;
  r5.COILPULSE_TPERIOD = 1.0e-3f;
  r5.DTPOS = 0.0f;
  workjexi2.ITER = 1;
  testing::internal::CaptureStdout();
  EXPECT_THROW(coil_pulse_factors(), RunStop);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("COILPULSE_TPERIOD"), std::string::npos);
}

TEST(CoilPowerFactors, CapacitivePowerIsAveragedUnderARisingLimit) {
  test::ReportCapture report;
  test::RfChamber ch;
  ch.rows = test::plasma_map(3, 3);
  test::set_chamber(ch);
  workjexi2.IPWRNORM_CIR = 1;
  workjexi2.IRIE = -5;
  workjexr5.PWRNORM(1) = 500.0f;
  worktarseld1.PCAPKIN(1) = 400.0;
  std::vector<float> seen;
  for (int iter = 6; iter <= 13; ++iter) {
    workjexi2.ITER = iter;
    capacitive_power_limit();
    seen.push_back(worktarselr5.PCAPAVE(1));
  }
  const std::vector<float> expected = {50, 100, 150, 200, 250, 300, 350, 375};
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_NEAR(seen[n], expected[n], 1e-3f) << n;
  int warnings = 0;
  for (const auto& l : report.lines())
    warnings += l.rfind("     ****WARNING: For coil set  1 capacitive power = ", 0) == 0;
  EXPECT_EQ(warnings, 6);
}

TEST(CoilPowerFactors, DriveRescaleBalancesTheCoilPower) {
  test::RfChamber ch;
  ch.rows = test::plasma_map(3, 3);
  test::set_chamber(ch);
  workjexr5.PWRNORM(1) = 400.0f;
  worktarselr3.DEPFAC(1) = 1.0f;
  worktarselr5.PCAPAVE(1) = 100.0f;
  EXPECT_FLOAT_EQ(drive_rescale_factor(1, 300.0f), 1.0f);
  EXPECT_FLOAT_EQ(drive_rescale_factor(1, 0.0f), 2.0f);  // P = 100: the drive doubles
}

// A 6 by 6 plasma chamber at omega = 1e8 /s and unit normalisation, whose
// reference field the derived-field tests set.
TarselSaved& derived_fields_chamber() {
  test::RfChamber c;
  c.rows = test::plasma_map(6, 6);
  test::set_chamber(c);
  TarselSaved& s = tarsel_saved;
  s.OMEGA = 1.0e8f;
  s.XNORM(1) = 1.0f;
  return s;
}

TEST(DerivedFields, MagneticFieldFromFaradaysLaw) {
  TarselSaved& s = derived_fields_chamber();
  // A real field rising with z: B_r = -(i/omega) dE/dz, phase 3 pi/2.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) s.EREF(i, j, 1) = 2.0f * workjexr2.ZNODE(j);
  rf_magnetic_field(1);
  EXPECT_NEAR(worktarselr1.BRAMP(3, 3, 1), 2.0f / 1.0e8f * 1.0e8f, 1e-5f);
  EXPECT_NEAR(worktarselr1.BRPHS(3, 3, 1), 1.5f * std::numbers::pi_v<float>, 1e-6f);
  EXPECT_NEAR(worktarselr1.BRAMP(3, 6, 1), 2.0f, 1e-5f);  // one-sided at the top row
  // E = r: B_z = (i/omega) (1/r) d(r E)/dr = 2i/omega.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) s.EREF(i, j, 1) = workjexr2.RNODE(i);
  s.XNORM(1) = 0.5f;
  rf_magnetic_field(1);
  EXPECT_NEAR(worktarselr1.BZAMP(4, 3, 1), 0.5f * 2.0f, 1e-5f);
  EXPECT_NEAR(worktarselr1.BZPHS(4, 3, 1), 0.5f * std::numbers::pi_v<float>, 1e-6f);
  EXPECT_NEAR(s.BZMAX, 1.0f, 1e-5f);
  // No field: nothing.
  s.EREF.fill(0.0f);
  rf_magnetic_field(1);
  EXPECT_EQ(s.BRMAX, 0.0f);
  EXPECT_EQ(s.BZMAX, 0.0f);
  EXPECT_EQ(worktarselr1.BRPHS(3, 3, 1), 0.0f);
}

// The geometry given to the derivative overrides the mesh's (the tensor
// solve takes the cylindrical form on a planar mesh): for E = r,
// B_z = (i/omega) dE/dr = i/omega in planar form and
// (i/omega) (1/r) d(r E)/dr = 2i/omega in cylindrical form.
TEST(DerivedFields, MagneticFieldInTheGeometryGiven) {
  TarselSaved& s = derived_fields_chamber();
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) s.EREF(i, j, 1) = workjexr2.RNODE(i);
  struct Case {
    int mesh_ixz;
    bool cartesian;
    float bz;
  };
  for (const Case& k : {Case{0, true, 1.0f}, Case{1, false, 2.0f}, Case{1, true, 1.0f}, Case{0, false, 2.0f}}) {
    workjexi2.IXZ = k.mesh_ixz;
    rf_magnetic_field(1, k.cartesian);
    EXPECT_NEAR(worktarselr1.BZAMP(4, 3, 1), k.bz, 1e-5f) << k.mesh_ixz << " " << k.cartesian;
    EXPECT_EQ(workjexi2.IXZ, k.mesh_ixz);  // the mesh's flag is left as it was
  }
}

TEST(DerivedFields, AmplitudeAndPhaseInZeroTo2Pi) {
  test::RfChamber c;
  c.rows = test::plasma_map(3, 3);
  test::set_chamber(c);
  tarsel_saved.EREF(1, 1, 1) = 3.0f;
  tarsel_saved.EIEF(1, 1, 1) = -4.0f;
  tarsel_saved.EREF(2, 1, 1) = -1.0f;
  tarsel_saved.EIEF(2, 1, 1) = 0.0f;
  field_amplitude_phase(1);
  EXPECT_FLOAT_EQ(worktarselr1.ETHAMP(1, 1, 1), 5.0f);
  EXPECT_NEAR(worktarselr1.ETHPHS(1, 1, 1), 2.0 * std::numbers::pi - std::atan2(4.0, 3.0), 1e-5);
  EXPECT_NEAR(worktarselr1.ETHPHS(2, 1, 1), std::numbers::pi, 1e-5);
  EXPECT_EQ(worktarselr1.ETHPHS(3, 3, 1), 0.0f);  // no field
}

}  // namespace
}  // namespace duvo
