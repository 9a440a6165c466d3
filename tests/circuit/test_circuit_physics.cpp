// The integration of the legs checked against physics it must reproduce:
// the periodic state of a series R-L-C loop (impedance V/|Z| and phase, with
// the first-order error of the backward-Euler steps), the floating potential
// of an electrode with Bohm ions, and the self-bias of a blocking capacitor
// between electrodes of unequal area.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_work.h"
#include "circuit_fixture.h"
#include "workcs.h"
#include "workjexi2.h"

namespace duvo {
namespace {

// CODATA 2018.
constexpr double kE = 1.602176634e-19;       // C
constexpr double kMe = 9.1093837015e-31;     // kg
constexpr double kAmu = 1.66053906660e-27;   // kg
constexpr double kPi = 3.14159265358979323846;
constexpr double kArgonMass = 39.948 * kAmu;

using test::LegPlasma;

class CircuitPhysics : public test::CircuitState {
 protected:
  // Runs one call of the model on the legs as set (no plasma averages).
  static void integrate(int ncyc, int nrep, int npc) {
    workcsi1.NCYC = ncyc;
    workcsi1.NREP = nrep;
    workcsi1.NPC = npc;
    workjexi2.ITER = 1;
    workcsi1.ICIR = 1;
    circuit_setup();
    circuit_integrate();
  }
};

// Bulk plasma resistance of a column: m_e nu_eff L / (n e^2 A), the
// collision frequency raised by the transit rate sqrt(e Te/m_e)/L.
double column_resistance(const LegPlasma& p, double length_cm) {
  const double L = length_cm / 100.0;
  return kMe / (kE * kE) / (p.ne * p.area) * (p.nu * L + std::sqrt(kE * p.te / kMe));
}

// Two legs, no sheaths, leg 1 driven: one series loop through both
// electrode branches, both bulk columns and both supply branches. The
// current of electrode branch 1 is -V/Z (the supply's voltage drop counts
// along the loop's sense).
TEST_F(CircuitPhysics, SeriesLoopMatchesItsImpedance) {
  Workcsd1& d = workcsd1;
  workcsi1.NLEGS = 2;
  const LegPlasma plasma{0.01, 1.0e16, 3.0, 0.0, 1.0e8};
  for (int K : {1, 2}) {
    test::set_leg_plasma(K, plasma);
    workcsi1.ISHUSE(K) = 0;
  }
  d.VSUP(1) = 100.0;
  d.RSTA(1) = 20.0;
  d.CPTA(1) = 1.0e-9;
  d.XLDTA(1) = 1.0e-7;
  d.RSTB(1) = 5.0;
  d.RSTA(2) = 10.0;
  d.CPTA(2) = 2.0e-9;
  d.XLDTB(2) = 5.0e-8;

  const double w = 2 * kPi * 13.56e6;
  const double R = 20.0 + 5.0 + 10.0 + 2 * column_resistance(plasma, 5.0);
  const double C = 1.0 / (1.0 / 1.0e-9 + 1.0 / 2.0e-9 + 2.0);  // CPTB = 1 F in both legs
  const std::complex<double> Z(R, w * (1.0e-7 + 5.0e-8) - 1.0 / (w * C));
  const std::complex<double> I = -100.0 / Z;  // phasor of the current, sine reference

  std::vector<double> amp_err, pha_err;
  for (int npc : {150, 300, 600}) {
    integrate(20, 2, npc);
    EXPECT_NEAR(d.RPLASMA(1), column_resistance(plasma, 5.0), 1.0e-4 * d.RPLASMA(1));  // constants to 6 digits
    // Phases are referred to the supply as analysed (every signal shares the
    // window's phase reference).
    const double amp = d.CURAMP(1, 1), pha = d.CURPHA(1, 1) - circuit_work.VSUPPHA(1, 1);
    amp_err.push_back(std::abs(amp - std::abs(I)) / std::abs(I));
    pha_err.push_back(std::abs(std::remainder(pha - std::arg(I), 2 * kPi)));
    std::printf("NPC = %3d: |I| = %.6f A (exact %.6f), relative error %.2e; phase error %.2e rad\n", npc, amp,
                std::abs(I), amp_err.back(), pha_err.back());
    // The return electrode carries the same current the other way.
    EXPECT_NEAR(d.CURAMP(2, 1), amp, 1.0e-3 * amp);
    EXPECT_NEAR(std::abs(std::remainder(d.CURPHA(2, 1) - d.CURPHA(1, 1), 2 * kPi)), kPi, 1.0e-3);
    EXPECT_NEAR(circuit_work.VSUPAMP(1, 1), 100.0, 0.1);
  }
  EXPECT_LT(amp_err[1], 0.01);
  EXPECT_LT(pha_err[1], 0.02);
  // First order in the step: halving it halves the error.
  EXPECT_NEAR(amp_err[0] / amp_err[1], 2.0, 0.3);
  EXPECT_NEAR(amp_err[1] / amp_err[2], 2.0, 0.3);
  EXPECT_NEAR(pha_err[0] / pha_err[1], 2.0, 0.3);
  EXPECT_NEAR(pha_err[1] / pha_err[2], 2.0, 0.3);
}

// One leg draws no current: its sheath floats where the electron and ion
// currents balance, V = -(Te/2) ln(M / (2 pi m_e)) for ions entering at the
// Bohm speed (-4.68 Te in argon).
TEST_F(CircuitPhysics, SingleElectrodeFloats) {
  workcsi1.NLEGS = 1;
  for (double te : {1.0, 3.0, 8.0}) {
    test::set_leg_plasma(1, {0.01, 1.0e16, te, std::sqrt(kE * te / kArgonMass), 1.0e8});
    integrate(20, 2, 300);
    const double floating = -(te / 2.0) * std::log(kArgonMass / (2 * kPi * kMe));
    std::printf("Te = %.1f eV: sheath %.4f V, floating potential %.4f V\n", te, workcsd1.VSHAMP(1, 0), floating);
    EXPECT_NEAR(workcsd1.VSHAMP(1, 0), floating, 0.01 * std::abs(floating));
    EXPECT_EQ(workcsd1.CURAMP(1, 0), 0.0);
  }
}

// A blocking capacitor in series with the powered electrode: the electrode
// charges until electron and ion currents balance over the cycle. Equal
// electrodes take no bias; a smaller powered electrode takes a negative bias
// growing with the area ratio, beyond half the supply amplitude at 10.
TEST_F(CircuitPhysics, BlockingCapacitorSelfBias) {
  Workcsd1& d = workcsd1;
  workcsi1.NLEGS = 2;
  const double te = 3.0;
  const double bohm = std::sqrt(kE * te / kArgonMass);
  d.VSUP(1) = 200.0;
  d.CPTA(1) = 1.0e-9;
  std::vector<double> bias;
  for (double ratio : {1.0, 2.0, 5.0, 10.0}) {
    test::set_leg_plasma(1, {0.005, 1.0e16, te, bohm, 1.0e8});
    test::set_leg_plasma(2, {0.005 * ratio, 1.0e16, te, bohm, 1.0e8});
    integrate(100, 2, 300);
    bias.push_back(d.VCAAMP(1, 0) + d.VCAAMP(3, 0) + circuit_work.VSUPAMP(1, 0));
    std::printf("area ratio %4.1f: DC bias of the powered electrode %.2f V\n", ratio, bias.back());
  }
  EXPECT_LT(std::abs(bias[0]), 2 * te);
  EXPECT_LT(bias[1], -2 * te);
  EXPECT_LT(bias[2], bias[1]);
  EXPECT_LT(bias[3], bias[2]);
  EXPECT_LT(bias[3], -0.5 * 200.0);
}

}  // namespace
}  // namespace duvo
