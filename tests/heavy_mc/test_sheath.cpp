// The ion's flight through the unresolved sheath against the energy a charge
// gains falling through the sheath voltage, and the thin-sheath factor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "heavy_mc/sheath.h"
#include "state_registry.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workservices.h"
#include "workvok.h"

namespace duvo {
namespace {

class HeavySheath : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
  void TearDown() override { reset_all_state(); }
};

// Energy (eV) of an argon ion (40 amu) moving at v (cm/s).
double energy(double v) { return 5.22e-13 * 40.0 * v * v; }
// The energy a unit charge gains over 1 V in the module's units: its
// acceleration constant 9.580838e11 and its energy constant 5.22e-13 agree
// to 2.4e-4.
constexpr double kVolt = 2.0 * 9.580838e11 * 5.22e-13;

// A cycle-averaged sheath of 100 V over 0.05 cm: an ion entering with 2 eV
// leaves with 2 + 100 eV, whatever its charge-to-mass split; its time
// advances by the flight time.
TEST_F(HeavySheath, AveragedSheathGivesTheVoltageTimesTheCharge) {
  const float vph[4] = {}, thk[4] = {};
  for (const int Z : {1, 2}) {
    const SheathPoint sh{vph, thk, 4, 100.0f, 0.05f};
    PART p;
    p.x = 0.3;
    p.vx = 1.0e4;
    p.vz = -std::sqrt(2.0 / (5.22e-13 * 40.0));
    double T = 0.0, R = 0.0;
    int IR = 0;
    sheath_pcmc(T, 1.0e-7, 1.0e-10, p, Z, 40.0, R, IR, sh, 0.05f, false, 0.1);
    EXPECT_NEAR(energy(p.vz) - 2.0, 100.0 * Z * kVolt, 1e-6 * Z) << Z;
    EXPECT_LT(p.vz, 0.0);
    EXPECT_NEAR(p.x, 0.3 + 1.0e4 * T, 1e-12);
    EXPECT_EQ(IR, 4);  // r = 0.3 + drift, column 4 of 0.1 cm columns
  }
}

// Phase by phase: the sheath of a phase is the last SHTHK of the distance
// SHMAX. A sheath of no thickness at every phase lets the ion only drift,
// speed unchanged, until it has covered SHMAX; a sheath of 300 V at every
// phase adds 300 eV.
TEST_F(HeavySheath, PhaseResolvedSheath) {
  {
    const std::vector<float> vph(10, 300.0f), thk(10, 0.0f);
    const SheathPoint sh{vph.data(), thk.data(), 10, 0.0f, 0.0f};
    PART p;
    p.vz = -1.0e5;
    double T = 3.3e-8, R = 0.0;
    int IR = 0;
    sheath_pcmc(T, 1.0e-7, 1.0e-8, p, 1, 40.0, R, IR, sh, 0.05f, true, 0.1);
    EXPECT_DOUBLE_EQ(p.vz, -1.0e5);
    // Covering 0.05 cm at 1e5 cm/s takes 5e-7 s.
    EXPECT_NEAR(T - 3.3e-8, 50.0e-8, 1e-14);
  }
  {
    const std::vector<float> vph(100, 300.0f), thk(100, 0.01f);
    const SheathPoint sh{vph.data(), thk.data(), 100, 0.0f, 0.0f};
    PART p;
    p.vz = -2.0e5;
    double T = 0.0, R = 0.0;
    int IR = 0;
    sheath_pcmc(T, 3.0e-9, 3.0e-11, p, 1, 40.0, R, IR, sh, 0.05f, true, 0.1);
    EXPECT_NEAR(energy(p.vz) - energy(2.0e5), 300.0 * kVolt, 1e-6);
  }
}

// The argon example's wafer sheath as a run meets it: 16.8 V over 0.0085 cm,
// the widest wafer sheath 0.0107 cm, steps of a tenth of the 13.56 MHz period
// (7.4 ns, longer than the 6 ns the ion takes to cross). The ion gains the
// sheath voltage, not more: the whole width at the point's acceleration, or
// whole steps of it, gave 21 eV and 280 eV. A zone narrower than the point's
// sheath is widened to it. Phase by phase, an ion that reaches the surface
// within one phase gains that phase's voltage.
TEST_F(HeavySheath, IonGainsTheSheathVoltageWhateverTheStepAndTheWidestSheath) {
  const double dtph = 1.0 / 13.56e6 / 10.0, v0 = std::sqrt(0.5 / (5.22e-13 * 40.0));
  const float none[10] = {};
  for (const float shmax : {0.0107f, 0.0085f, 0.004f, 0.0f}) {
    const SheathPoint sh{none, none, 10, 16.8f, 0.0085f};
    PART p;
    p.vz = -v0;
    double T = 0.0, R = 0.0;
    int IR = 0;
    sheath_pcmc(T, 10.0 * dtph, dtph, p, 1, 40.0, R, IR, sh, shmax, false, 0.5);
    EXPECT_NEAR(energy(p.vz), 0.5 + 16.8 * kVolt, 1e-6) << shmax;
    // Drift to the edge, then a uniform fall: the time of the two.
    const double u1 = std::sqrt(v0 * v0 + 2.0 * 9.580838e11 / 40.0 * 16.8);
    const double t = std::max(shmax - 0.0085, 0.0) / v0 + 2.0 * 0.0085 / (v0 + u1);
    EXPECT_NEAR(T, t, 1e-6 * t) << shmax;
  }
  std::vector<float> vph(10), thk(10, 0.01f);
  for (int k = 0; k < 10; ++k) vph[k] = 10.0f + 10.0f * k;
  const SheathPoint sh{vph.data(), thk.data(), 10, 0.0f, 0.0f};
  for (int k = 1; k <= 10; ++k) {
    PART p;
    p.vz = -3.0e6;  // crosses 0.01 cm in a fraction of a phase
    double T = (k - 1 + 0.01) * dtph, R = 0.0;
    int IR = 0;
    sheath_pcmc(T, 10.0 * dtph, dtph, p, 1, 40.0, R, IR, sh, 0.01f, true, 0.5);
    EXPECT_NEAR(energy(p.vz) - energy(3.0e6), vph[k - 1] * kVolt, 1e-6) << k;
  }
}

TEST_F(HeavySheath, ThinSheathFactorFromTheDebyeLength) {
  workjexr2.DR = 0.1f;
  workjexr2.DZ = 0.2f;
  workjexr2.TELOWERLIM = 0.1f;
  workjexr2.TEUPPERLIM = 20.0f;
  workservicesi1.IESPEC = 1;
  workjexi1.IPLASMA(1, 1) = workjexi1.IPLASMA(2, 1) = 1;
  vok_electron_temperature.TEFL(1, 1) = vok_electron_temperature.TEFL(2, 1) = 2.0;
  workjexr1.DENS(1, 1, 1) = workjexr1.DENS(2, 1, 1) = 1.0e10f;
  // Debye length 743 sqrt(Te/ne) cm; the factor is the cell size over about
  // five Debye lengths, 3750 sqrt(Te/ne), clipped to 1..10.
  const float expected = 0.1f / (3750.0f * std::sqrt(2.0f / 1.0e10f));
  EXPECT_NEAR(thinsheath_func(1, 1, 2, 1, 1, 1), std::min(expected, 10.0f), 1e-4);
  EXPECT_FLOAT_EQ(thinsheath_func(1, 1, 2, 1, 3, 1), 1.0f);  // no such direction
  // Both nodes in the wall: the lowest temperature and 1e6 cm^-3.
  const float wall = 0.2f / (3750.0f * std::sqrt(0.1f / 1.0e6f));
  EXPECT_NEAR(thinsheath_func(5, 5, 6, 5, 2, 1), std::clamp(wall, 1.0f, 10.0f), 1e-5);
}

}  // namespace
}  // namespace duvo
