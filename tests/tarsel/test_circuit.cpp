// The antenna circuit against circuit theory: the coil ladder as a series RLC
// when its shunts are negligible, the plasma reflected through the
// transformer, the network solution and its write-back to the coils, the
// matching of the capacitors, the tuning of the frequency; and the coil
// circuit report with its history.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/matching.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr5.h"

namespace duvo {
namespace {

using cd = std::complex<double>;
constexpr cd kJ{0.0, 1.0};
constexpr double kFreq = 13.56e6;
const double kOmega = static_cast<double>(6.2831855f * static_cast<float>(kFreq));

cd par(cd a, cd b) { return 1.0 / (1.0 / a + 1.0 / b); }

// Coil set 1 of two turns (coils 1 and 2, radii 5 and 7 cm) of inductance
// 2 uH shared 0.8 : 1.2, coil resistance 1.5 ohm, a termination of 1 nF, no
// shunt to the plasma and no coupling to it.
void two_turn_set() {
  test::RfChamber c;
  c.rows = test::plasma_map(3, 3);
  test::set_chamber(c);
  Worktarseli1& t = worktarseli1;
  t.NCOILSET(1) = 2;
  t.ICOILORDER(1, 1) = 1;
  t.ICOILORDER(2, 1) = 2;
  workjexi2.ICOILS = 2;
  worktarselr5.XLCOIL(1) = 2.0e-6f;
  worktarselr7.XLTURN(1, 1) = 0.8e-6f;
  worktarselr7.XLTURN(2, 1) = 1.2e-6f;
  for (int n : {1, 2}) {
    worktarselr7.RCOILMEAN(n) = n == 1 ? 5.0f : 7.0f;
    worktarselr1.RCOILMIN(n) = worktarselr1.RCOILMAX(n) = worktarselr7.RCOILMEAN(n);
    worktarselr7.ACOIL(n) = 10.0f;
  }
  Workjexr5& r5 = workjexr5;
  r5.RCOIL(1) = 1.5f;
  r5.CDIEL(1) = 1.0e-30f;
  r5.XK(1) = 0.0f;
  r5.COUT(1) = 1.0e-9f;
  r5.PWRNORM(1) = 100.0f;
  worktarselr3.DEPFAC(1) = 1.0f;
  worktarselr5.PULSEFAC(1) = 1.0f;
  worktarselr5.AVECOLF(1) = 1.0e7f;
  tarsel_saved.FREQCOIL(1) = static_cast<float>(kFreq);
  tarsel_saved.VIN(1) = 100.0f;
}

void call_circuit(int sweep) {
  TarselSaved& s = tarsel_saved;
  int iterstot = sweep, m = 1;
  circuit(s.ICOILBOUND, iterstot, s.XIMAX(1), s.VIN(1), s.CCDIEL, s.LOLDCAP, s.RPOWER_COIL(1), s.XICOILMAG(1),
          s.RPOWER_MATCH(1), s.FREQCOIL(1), m);
}

double relative(cd a, cd b) { return std::abs(a - b) / std::abs(b); }

TEST(AntennaCircuit, LadderWithoutShuntIsTheSeriesRlc) {
  two_turn_set();
  call_circuit(1);
  const double L = 2.0e-6, R = 1.5, C = 1.0e-9;
  const cd load = R + kJ * kOmega * L + 1.0 / (kJ * kOmega * C);
  EXPECT_LT(relative(cd(worktarselp1.ZTOTL(1)), load), 1e-5);

  // Layout 1 at the option capacitors: the parallel capacitor across the
  // generator, the series one before the coil.
  const Workjexr5& r5 = workjexr5;
  const cd shunt = -kJ / (kOmega * r5.CINP(1));
  const cd series = kJ * (kOmega * r5.XLINS(1) - 1.0 / (kOmega * r5.CINS(1)));
  const cd zin = par(shunt, load + series);
  const double vin = 100.0;
  EXPECT_NEAR(tarsel_saved.XICOILMAG(1).real(), std::abs(vin / zin), 1e-4 * std::abs(vin / zin));
  const cd g = (zin - 50.0) / (zin + 50.0);
  EXPECT_NEAR(worktarselr5.REFLCOEF(1), std::norm(g), 1e-5);
  EXPECT_EQ(worktarselr5.CSEREQ(1), r5.CINS(1));

  // One current through the whole winding; its resistive power.
  const cd I = vin / (load + series);
  for (int n : {1, 2}) EXPECT_NEAR(worktarselr7.ICOILC(n), std::abs(I), 1e-4 * std::abs(I)) << n;
  EXPECT_NEAR(tarsel_saved.XIMAX(1), std::abs(I), 1e-4 * std::abs(I));
  EXPECT_NEAR(tarsel_saved.RPOWER_COIL(1), 0.5 * R * std::norm(I), 1e-4 * 0.5 * R * std::norm(I));
  EXPECT_EQ(tarsel_saved.RPOWER_MATCH(1), 0.0f);

  // Mean voltage of each turn along the ladder: the turn at the feed has the
  // larger voltage, and it is handed to the other end of the winding.
  std::vector<cd> v(202);
  v[1] = vin - series * I;
  for (int e = 1; e <= 200; ++e) {
    const int k = e <= 100 ? 1 : 2;
    const double share = (k == 1 ? 5.0 : 7.0) / 12.0 / 100.0;
    const cd z = R * share + kJ * kOmega * (k == 1 ? 0.8e-6 : 1.2e-6) / 100.0;
    v[static_cast<std::size_t>(e + 1)] = v[static_cast<std::size_t>(e)] - z * I;
  }
  cd v1 = 0.0, v2 = 0.0;
  for (int e = 1; e <= 101; ++e) v1 += v[static_cast<std::size_t>(e)];
  for (int e = 101; e <= 201; ++e) v2 += v[static_cast<std::size_t>(e)];
  v1 /= 101.0;
  v2 /= 101.0;
  EXPECT_NEAR(workjexd1.VRFCOIL(2), std::abs(v1), 1e-4 * std::abs(v1));
  EXPECT_NEAR(workjexd1.VRFCOIL(1), std::abs(v2), 1e-4 * std::abs(v2));
  EXPECT_NEAR(workjexd1.PHASEC(2), std::asin(v1.imag() / std::abs(v1)) / (2.0 * std::numbers::pi), 1e-4);
}

TEST(AntennaCircuit, PlasmaIsReflectedThroughTheTransformer) {
  two_turn_set();
  workjexr5.XK(1) = 0.8f;
  worktarselr5.RPLASMA(1) = 2.0f;
  worktarselr5.AVECOLF(1) = 5.0e7f;
  call_circuit(1);
  // Primary L1, one-turn secondary L2 = L1/N^2 with resistance R2 and the
  // electron inertia R2/nu: Z = R + j w L1 + (w M)^2 / Z2 + 1/(j w C).
  const double L1 = 2.0e-6, L2 = L1 / 4.0, R2 = 2.0, nu = 5.0e7, k = 0.8;
  const cd z2 = R2 + kJ * kOmega * (L2 + R2 / nu);
  const double wm2 = kOmega * kOmega * k * k * L1 * L2;
  const cd load = 1.5 + kJ * kOmega * L1 + wm2 / z2 + 1.0 / (kJ * kOmega * 1.0e-9);
  EXPECT_LT(relative(cd(worktarselp1.ZTOTL(1)), load), 1e-5);
}

TEST(AntennaCircuit, ShuntsAreBuiltOnTheFirstSweepOnly) {
  two_turn_set();
  workjexr5.CDIEL(1) = 1.0e-13f;  // 10 cm^2: 1e-14 F per element
  call_circuit(1);
  // 100 elements of 1e-14 F each: 1e-12 F per turn.
  EXPECT_NEAR(tarsel_saved.CCDIEL(1, 1), 1.0e-12f, 1e-16f);
  const std::complex<float> first = worktarselp1.ZTOTL(1);
  workjexr5.CDIEL(1) = 1.0e-30f;
  call_circuit(2);
  EXPECT_EQ(worktarselp1.ZTOTL(1), first);
  EXPECT_NEAR(tarsel_saved.CCDIEL(1, 1), 1.0e-12f, 1e-16f);
}

TEST(AntennaCircuit, MatchingNetworkMatchesTheLoadToTheGenerator) {
  MatchOptions o;
  o.rg = 50.0f;
  o.rl = 0.5f;
  o.l = 1.0e-7f;
  o.lc = 1.0e-7f;
  o.cc = 1.0e-10f;
  const std::complex<float> load(2.0f, 300.0f);
  for (int layout : {1, 2, 3}) {
    o.layout = layout;
    const MatchResult r = match_capacitors(o, kOmega, load);
    ASSERT_GT(r.cs, 0.0f) << layout;
    ASSERT_GT(r.cp, 0.0f) << layout;
    // The network rebuilt from its definition with the chosen capacitors.
    const cd zl(load), branch = kJ * (kOmega * o.l - 1.0 / (kOmega * r.cp));
    cd zin;
    const double rl = o.rl;
    if (layout == 1) zin = rl + par(-kJ / (kOmega * r.cp), zl + kJ * (kOmega * o.l - 1.0 / (kOmega * r.cs)));
    if (layout == 2) zin = rl - kJ / (kOmega * r.cs) + par(zl, branch);
    if (layout == 3) zin = rl - kJ / (kOmega * r.cs) + par(kJ * (kOmega * o.lc - 1.0 / (kOmega * o.cc)), zl + branch);
    EXPECT_LT(std::abs(zin - 50.0), 0.05) << layout << " " << zin;
    EXPECT_LT(r.reflcoef, 1.0e-6f) << layout;
  }
  // A load whose resistance exceeds the generator's cannot be matched by
  // layout 1 (it only raises the resistance): the scan keeps the capacitors
  // of least reflection, the series one cancelling the reactance, which
  // leaves the mismatch of 80 against 49.5 ohm.
  o.layout = 1;
  o.cins = 3.0e-11f;
  const MatchResult r = match_capacitors(o, kOmega, {80.0f, 300.0f});
  const double g = (80.5 - 50.0) / (80.5 + 50.0);
  EXPECT_NEAR(r.reflcoef, g * g, 0.005);
  EXPECT_GE(r.cs, 0.01f * o.cins);
  EXPECT_LE(r.cs, 100.0f * o.cins);
}

TEST(AntennaCircuit, CapacitorMatchingDrivesTheReflectionToZero) {
  two_turn_set();
  workjexi4.IMATCH(1) = 1;
  workjexr5.XLINS(1) = 1.0e-7f;
  workjexr5.RLOSS(1) = 0.2f;
  call_circuit(1);
  EXPECT_LT(worktarselr5.REFLCOEF(1), 1.0e-6f);
  EXPECT_GT(worktarselr5.CSEREQ(1), 0.0f);
  EXPECT_GT(worktarselr5.CPAREQ(1), 0.0f);
  // The loss resistance takes its share of the generator current's power.
  const double i0 = tarsel_saved.XICOILMAG(1).real();
  EXPECT_NEAR(tarsel_saved.RPOWER_MATCH(1), 0.5 * 0.2 * i0 * i0, 1e-4 * 0.1 * i0 * i0);
}

TEST(AntennaCircuit, FrequencyTuningFindsTheResonanceOfTheLoad) {
  // One turn of 1 uH and 50 ohm with a 1.4537e-10 F termination: a series
  // resonance at 13.2 MHz, matched there; the coil is driven at 13.56 MHz
  // and may move by 1 MHz either way.
  for (int intervals : {10000, 10001}) {
    two_turn_set();
    Worktarseli1& t = worktarseli1;
    t.NCOILSET(1) = 1;
    worktarselr5.XLCOIL(1) = 1.0e-6f;
    worktarselr7.XLTURN(1, 1) = 1.0e-6f;
    Workjexr5& r5 = workjexr5;
    r5.RCOIL(1) = 50.0f;
    const double fr = 13.2e6, L = 1.0e-6;
    r5.COUT(1) = static_cast<float>(1.0 / ((2.0 * std::numbers::pi * fr) * (2.0 * std::numbers::pi * fr) * L));
    r5.CINS(1) = 1.0f;  // no series matching capacitor to speak of
    r5.FREQRANGE(1) = 2.0e6f;
    workjexi4.IMATCH_FREQ(1) = 1;
    workjexi4.IFREQM_ITER = intervals;
    call_circuit(1);
    EXPECT_NEAR(worktarselr5.FREQMATCH(1), fr, 3.0e3) << intervals;
    EXPECT_LT(worktarselr5.REFLCOEF(1), 1.0e-4f) << intervals;
    EXPECT_LT(std::abs(worktarselp1.ZTOTL(1) - std::complex<float>(50.0f, 0.0f)), 0.5f) << intervals;
  }
}

TEST(CircuitReport, CoilSetBlockWithCouplingImpedancesAndPowerSplit) {
  test::ReportCapture report;
  two_turn_set();
  workjexi4.ICIRCUIT = 1;
  workjexi2.ITER = 4;
  workjexi2.IRIE = -3;
  workjexi2.IPWRNORM_RES = 1;
  workjexc3.CCOIL(1) = "A";
  workjexc3.CCOIL(2) = "B";
  TarselSaved& s = tarsel_saved;
  s.ICOILBOUND = 1;
  // The circuit solved the set at the drive before the normalisation, which
  // then scaled the drive by x = 0.5: the circuit's powers by x^2. The
  // normalised field puts 425 W into the plasma, so that with the capacitive
  // power and the antenna's loss (IPWRNORM_RES = 1) the set takes its 500 W.
  s.RPOWER_COIL(1) = 100.0f;
  s.XNORM(1) = 0.5f;
  s.PFIELD(1) = 425.0f;
  s.XICOILMAG(1) = {3.0f, 0.0f};
  s.CCDIEL(1, 1) = 1.0e-12f;
  s.CCDIEL(2, 1) = 2.0e-12f;
  for (int n : {1, 2}) {
    worktarselp1.ZCAPCOIL(n) = {10.0f, -100.0f};
    workjexd1.VRFCOIL(n) = 200.0 * n;
    workjexd1.PHASEC(n) = 0.1;
    worktarselr7.ICOILC(n) = 3.0f;
    worktarselr7.PHASEC4(n) = 0.25f;
  }
  Worktarselr5& t5 = worktarselr5;
  workjexr5.PWRNORM(1) = 500.0f;
  t5.PCAPAVE(1) = 200.0f;
  t5.RPLASMA(1) = 2.0f;
  t5.AVECOLF(1) = 5.0e7f;
  t5.REFLCOEF(1) = 0.2f;
  t5.CPAREQ(1) = 1.0e-15f;
  t5.CSEREQ(1) = 1.0e-6f;
  circuit_report(1);
  // Two coils of 10 - 100i ohm in parallel: 5 - 50i ohm.
  EXPECT_NEAR(s.ZCOILCAP_TOT(1).real(), 5.0f, 1e-5f);
  EXPECT_NEAR(s.ZCOILCAP_TOT(1).imag(), -50.0f, 1e-4f);
  const std::vector<std::string> expected = {
      "",
      "  CIRCUIT VALUES (ITERATION=   4)",
      "",
      "  COILSET=   1",
      "",
      "     COIL RESISTIVE POWER= 2.500E+01 W",
      "     COIL        CAPACITANCE    VOLTAGE    PHASEV/2PI    CURRENT      PHASE/2PI",
      "   1          A    1.000E-12    2.000E+02    1.000E-01    3.000E+00    2.500E-01",
      "   2          B    2.000E-12    4.000E+02    1.000E-01    3.000E+00    2.500E-01",
      "",
      "     COIL COUPLING IMPEDANCE FROM KIN (LAST ITERATION)",
      "          COIL     REAL(Z)      IMAG(Z)",
      "         Total     5.000E+00 ,    -5.000E+01 Ohm",
      "   1          A    1.000E+01 ,    -1.000E+02 Ohm",
      "   2          B    1.000E+01 ,    -1.000E+02 Ohm",
      "",
      "     PLASMA RESISTANCE=           2.000E+00 OHMS",
      "     AVE COLF FREQ=               5.000E+07 1/S",
      "     COIL CURRENT=                3.000E+00 A",
      "     MATCHBOX CONDITIONS:",
      "       POWER REFLECTION COEFFICIENT=    2.000E-01",
      "       EQUIVALENT PARALLEL CAP=         1.000E-15 F",
      "       EQUIVALNET SERIES CAP=           1.000E-06 F",
      "     Total Power =                      6.250E+02 W",
      "       Deposited Power =                5.000E+02 W",
      "       Reflected Power =                1.250E+02 W",
      "       Inductive Power =                4.250E+02 W",
      "       Capacitive Power =               5.000E+01 W",
      "       Resistive Power (Antenna) =      2.500E+01 W",
      "       Resistive Power (Match Box) =    0.000E+00 W",
      "",
  };
  EXPECT_EQ(report.lines(), expected);
  // The same values in the history of iteration 4.
  EXPECT_EQ(t5.HPOWIND(4, 1), 425.0f);
  EXPECT_EQ(t5.HPOWRESANT(4, 1), 25.0f);
  EXPECT_NEAR(t5.HZCAPI(4, 1), -50.0f, 1e-4f);
  EXPECT_EQ(t5.HDEPPOW(4, 1), 500.0f);
  EXPECT_NEAR(t5.HREFPOW(4, 1), 125.0f, 1e-4f);
  EXPECT_EQ(t5.HICOIL(4, 1), 3.0f);
}

TEST(CircuitReport, SecondCoilSetHasNoIterationHeaderAndEndsWithThePowerSplit) {
  test::ReportCapture report;
  two_turn_set();
  workjexi2.ITER = 2;
  workjexi2.IRIE = -3;
  circuit_report(2);  // a second coil set: no iteration header
  const auto lines = report.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "  COILSET=   2");
  EXPECT_EQ(lines[lines.size() - 1], "");
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 34), "       Resistive Power (Match Box)");
  workjexi2.ITER = 2001;  // beyond the history: nothing stored, nothing overrun
  store_history(1);
}

}  // namespace
}  // namespace duvo
