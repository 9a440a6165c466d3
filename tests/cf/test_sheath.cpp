// Sheath model: the voltage drop's closed form without electrons, the
// Runge-Kutta wall-field step (exact on a constant right-hand side, fourth
// order on dE/dt = a exp(-b E), whose solution is known), and the per-point
// update: field cap, thickness, half-way move without RF bias, relaxation of
// the mean drop, a floating wall at the textbook floating potential (also
// with steps far longer than the sheath's charging time), and a rejected
// wall direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "cf/charged.h"
#include "cf/increasing_root.h"
#include "cf/potential.h"
#include "charged_fixture.h"
#include "potential_arrays.h"
#include "test_support.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workservices.h"

namespace duvo::test {
namespace {

TEST(SheathDrop, ZeroForNoFieldAndTheLinearSheathWithoutElectrons) {
  double SD = 3.0e10, SN = 1.0e10, TE = 3.0, NE = 0.0, VP = 20.0, VW = 5.0, VA = 0.0;
  float DX = 0.25f;
  for (double E : {0.0, -5.0}) EXPECT_EQ(deltav(SD, SN, E, TE, NE, VP, VW, DX, VA), 0.0);
  // Without electrons and with no relaxed drop the ion charge of the sheath
  // gives V = (VP - VW) + E DX / 2.
  double E = 40.0;
  EXPECT_NEAR(deltav(SD, SN, E, TE, NE, VP, VW, DX, VA), 15.0 + 40.0 * 0.25 / 2, 1e-9);
}

// A wall field that decays to nothing takes the drop with it, with
// electrons present and an averaged drop of almost nothing, down to the
// smallest (subnormal) field: the drop stays finite and never rises as the
// field falls.
TEST(SheathDrop, VanishesWithTheWallField) {
  double SD = 2.1455e10, SN = 1.79631e9, TE = 2.53, NE = 1.79107e9, VP = 1.23889, VW = 0.0, VA = 1.84e-15;
  float DX = 0.5f;
  double previous = HUGE_VAL;
  for (double E : {1.0, 1.0e-3, 1.0e-5, 1.0e-30, 1.0e-200, 2.72063e-308}) {
    const double V = deltav(SD, SN, E, TE, NE, VP, VW, DX, VA);
    ASSERT_TRUE(std::isfinite(V)) << E;
    EXPECT_GE(V, 0.0) << E;
    EXPECT_LE(V, previous) << E;
    previous = V;
  }
  EXPECT_LT(previous, 1.0e-6);
  // No averaged drop and a subnormal field: the terms underflow, no sheath.
  double tiny = 4.9e-324, none = 0.0;
  EXPECT_EQ(deltav(SD, SN, tiny, TE, NE, VP, VW, DX, none), 0.0);
}

// dE/dt = J / eps0 with V(E) = E DX / 2 (no electrons, no potential step).
double step(double E, double dt, double je, double jth) {
  double SD = 1.0e10, SN = 1.0e12, TE = 2.0, VP = 0.0, VW = 0.0, NE = 0.0, VA = 0.0;
  float DX = 0.5f;
  runge(SD, SN, E, TE, DX, VP, VW, NE, je, jth, dt, VA);
  return E;
}

TEST(SheathRunge, ExactOnAConstantRightHandSideAndFourthOrderOnASmoothOne) {
  EXPECT_NEAR(step(10.0, 1.0e-10, 2.0e-3, 0.0), 10.0 + 1.0e-10 * 2.0e-3 / 8.85e-14, 1e-12);
  // dE/dt = a exp(-b E): exp(b E) = exp(b E0) + a b t.
  const double a = 1.0e-3 / 8.85e-14, b = 0.5 / (2.0 * 2.0), E0 = 8.0, T = 4.0e-9;
  const double exact = std::log(std::exp(b * E0) + a * b * T) / b;
  double err[3];
  int k = 0;
  for (int n : {8, 16, 32}) {
    double E = E0;
    for (int s = 0; s < n; ++s) E = step(E, T / n, 0.0, 1.0e-3);
    err[k++] = std::abs(E - exact);
  }
  // Observed order of the global error.
  EXPECT_NEAR(std::log2(err[0] / err[1]), 4.0, 0.4);
  EXPECT_NEAR(std::log2(err[1] / err[2]), 4.0, 0.3);
  // A field driven below zero stops at zero.
  EXPECT_EQ(step(1.0, 1.0e-9, -1.0, 0.0), 0.0);
}

// The root search from a guess: roots inside the interval to the step
// tolerance (against bisection to rounding), the ends when the function
// keeps its sign over the interval, guesses outside it or without a slope,
// and few evaluations from a good guess.
double bisect(const std::function<double(double)>& r, double lo, double hi) {
  for (int k = 0; k < 200 && hi - lo > 1e-15 * std::max(hi, 1.0); ++k) {
    const double m = 0.5 * (lo + hi);
    (r(m) < 0.0 ? lo : hi) = m;
  }
  return 0.5 * (lo + hi);
}

TEST(IncreasingRoot, FindsTheRootOrTheEndFromAnyGuess) {
  const auto cubic = [](double x) { return x * x * x + x - 10.0; };  // root 2
  // The backward step of a stiff field equation: x - E0 - a exp(-x / b).
  const double E0 = 3.0, a = 400.0, b = 0.7;
  const auto stiff = [&](double x) { return x - E0 - a * std::exp(-x / b); };
  const auto shifted = [](double x) { return x + 1.0; };  // positive on [0, 5]
  const auto low = [](double x) { return x - 10.0; };     // negative on [0, 5]
  struct Case {
    const char* name;
    std::function<double(double)> r;
    double lo, hi, guess, slope, root;
    int most_evals;
  } cases[] = {
      {"cubic, exact slope", cubic, 0.0, 5.0, 1.9, 3.0 * 1.9 * 1.9 + 1.0, 2.0, 6},
      {"cubic, no slope", cubic, 0.0, 5.0, 1.0, 0.0, 2.0, 16},
      {"cubic, guess above the interval", cubic, 0.0, 5.0, 9.0, 100.0, 2.0, 16},
      {"cubic, guess below the interval", cubic, 0.0, 5.0, -3.0, -1.0, 2.0, 16},
      {"cubic, no guess", cubic, 0.0, 5.0, std::nan(""), 0.0, 2.0, 16},
      {"stiff, guess at the last root", stiff, 0.0, 50.0, E0, 1.0 + a / b * std::exp(-E0 / b), 0.0, 8},
      {"positive throughout: the lower end", shifted, 0.0, 5.0, 2.0, 1.0, 0.0, 2},
      {"negative throughout: the upper end", low, 0.0, 5.0, 2.0, 1.0, 5.0, 2},
      {"negative throughout, flat slope", low, 0.0, 5.0, 2.0, 1e-30, 5.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int evals = 0;
    const auto counted = [&](double x) {
      ++evals;
      return c.r(x);
    };
    const double root = c.root != 0.0 ? c.root : bisect(c.r, c.lo, c.hi);
    const double x = increasing_root(counted, c.lo, c.hi, {c.guess, c.r(c.guess), c.slope}, 1e-10);
    EXPECT_NEAR(x, root, 1e-9 * std::max(root, 1.0));
    EXPECT_LE(evals, c.most_evals) << evals;
  }
}

// A function with a kink and a flat stretch still ends in the bracket.
TEST(IncreasingRoot, KinkedFunctionAndAGuessOnTheRoot) {
  const auto kinked = [](double x) { return x < 1.0 ? 1e-3 * (x - 1.0) - 1.0 : 50.0 * (x - 1.2); };
  const double x = increasing_root(kinked, 0.0, 4.0, {0.5, kinked(0.5), 1e-3}, 1e-12);
  EXPECT_NEAR(x, 1.2, 1e-10);
  int evals = 0;
  const auto line = [&](double x) {
    ++evals;
    return x - 0.25;
  };
  EXPECT_EQ(increasing_root(line, 0.0, 1.0, {0.25, 0.0, 1.0}, 1e-10), 0.25);
  EXPECT_EQ(evals, 0);
}

// One boundary point of direction 1: wall node (2, 2), plasma node (3, 2).
class SheathPoint : public ChargedBox {
 protected:
  void SetUp() override {
    ChargedBox::SetUp();
    box(5, 4, 0.1, false);
    Workjexi3& i3 = workjexi3;
    i3.NBNDPT = 1;
    i3.IBNDI(1) = 2;
    i3.IBNDJ(1) = 2;
    i3.IBNDDIR(1) = 1;
    workchemd3.DEN(3, 2, 2) = 1.0e10;
    workcfcharged.TEAVG = 3.0f;
    workkind3.DTSTEP = 1.0e-10;
    workjexr5.TAUAVE = 7.3746314e-08f;
    workjexi2.ITER = 5;
    // Electrons leave the wall: the field grows.
    workfluidcircuit.FLUXR(2, 2, 1) = 1.0e16;
  }
};

TEST_F(SheathPoint, FieldIsCappedAndTheSheathNoThickerThanTheCell) {
  workjexi2.IRIE = 1;
  workfluidcircuit.FLUXR(2, 2, 1) = 1.0e19;
  for (int s = 0; s < 50; ++s) sheathsub();
  const Workcfcharged& c = workcfcharged;
  EXPECT_LE(c.EWALL(1), static_cast<double>(1.81e-6f * 0.1f) * 1.0e10 * (1 + 1e-12));
  EXPECT_GT(c.EWALL(1), 0.99 * static_cast<double>(1.81e-6f * 0.1f) * 1.0e10);
  EXPECT_LE(c.SHTHICK(1), static_cast<double>(0.1f));
}

TEST_F(SheathPoint, WithoutRfBiasTheFieldMovesHalfWayAndTheMeanDropCanJump) {
  workjexi2.IRIE = 1;
  sheathsub();
  const double full = workcfcharged.EWALL(1);
  ASSERT_GT(full, 0.0);
  reset_all_state();
  SetUp();
  workjexi2.IRIE = 0;
  sheathsub();
  EXPECT_NEAR(workcfcharged.EWALL(1), 0.5 * full, 1e-9 * full);
  EXPECT_NEAR(workcfcharged.DEWALL(1), 0.5 * full, 1e-9 * full);
  // A step as long as the averaging time puts the mean drop on the drop.
  workkind3.DTSTEP = static_cast<double>(workjexr5.TAUAVE);
  workcfcharged.VSHAVG(1) = 123.0;
  sheathsub();
  EXPECT_DOUBLE_EQ(workcfcharged.VSHAVG(1), workcfcharged.VSHDROP(1));
}

// A floating wall: electrons reach the wall at the ion Bohm flux, so the wall
// field settles where the electron current through the sheath balances it.
// The drop then is the floating potential of a Maxwellian plasma,
//   V_f = (kTe / 2e) ln(M / (2 pi m_e)),
// about 4.7 kTe/e for argon (Lieberman & Lichtenberg, Principles of Plasma
// Discharges and Materials Processing, 2nd ed., Wiley 2005, Sec. 10.2,
// eq. (10.2.4)).
TEST_F(SheathPoint, FloatingWallSettlesAtTheFloatingPotential) {
  for (const double n : {1.0e10, 1.0e11}) {
    // At 1e11 cm^-3 steps of 10 ns are some forty charging times of the sheath.
    const double dt = n > 1.0e10 ? 1.0e-8 : 1.0e-10;
    SCOPED_TRACE(n);
    SetUp();
    const double Te = 3.0, M = 39.95, me = 5.485799e-4;  // amu (CODATA)
    workjexi2.IRIE = 1;
    workchemd3.DEN(3, 2, 1) = n;
    workchemd3.DEN(3, 2, 2) = n;
    workkind2.PHI(3, 2) = 200.0;  // far above the drop: the clamp VP - VW stays open
    // Ions and electrons both leave at the Bohm speed (kTe/M)^1/2 into the
    // wall (direction 1: toward the wall is -r).
    const double uB = std::sqrt(Te * 1.602176634e-19 / (M * 1.66053907e-27)) * 100.0;  // cm/s
    workfluidcircuit.FLUXR(2, 2, 1) = -n * uB;
    workfluidcircuit.FLUXR(2, 2, 2) = -n * uB;
    workkind3.DTSTEP = dt;
    double last = 0.0;
    for (int s = 0; s < 5000; ++s) {
      last = workcfcharged.VSHDROP(1);
      sheathsub();
  }
  const double Vf = 0.5 * Te * std::log(M / (2.0 * 3.14159265358979 * me));
  EXPECT_NEAR(Vf / Te, 4.68, 0.01);  // the textbook figure for argon
  EXPECT_NEAR(workcfcharged.VSHDROP(1), last, 1e-6 * Vf);  // steady
  // The model's e/amu (9.5e11) puts its electron thermal speed 0.8 % below
  // the CODATA one; the logarithm turns that into a shift of 0.008 kTe.
  EXPECT_NEAR(workcfcharged.VSHDROP(1), Vf, 0.01 * Vf);
  }
}

// The Bohm flux n (kTe/M)^1/2, against CODATA constants; the model's
// rounded e/amu (9.5e11 cm^2 s^-2 per eV) puts it 0.8 % low.
TEST(WallFluxClosure, BohmFlux) {
  const double e = 1.602176634e-19, amu = 1.66053907e-27;
  struct Case {
    double n, te, mass;
  } cases[] = {{1.0e10, 3.0, 39.95}, {3.0e11, 1.5, 39.95}, {1.0e9, 5.0, 1.008}};
  for (const Case& c : cases) {
    const double expected = c.n * std::sqrt(c.te * e / (c.mass * amu)) * 100.0;
    EXPECT_NEAR(bohm_flux(c.n, c.te, c.mass), expected, 1e-2 * expected);
  }
  EXPECT_EQ(bohm_flux(-1.0, 3.0, 39.95), 0.0);
  EXPECT_EQ(bohm_flux(1.0e10, 0.0, 39.95), 0.0);
}

// Electrons over the sheath: the one-sided thermal flux n v_th / 4,
// v_th = (8 kTe / (pi m_e))^1/2, times the Boltzmann factor of the drop
// (Lieberman & Lichtenberg, 2nd ed., eqs. (2.4.11) and (10.2.3)), against
// CODATA constants; the model's rounded e/amu puts it 0.8 % low. A wall
// above the plasma takes the unretarded flux, and the slope is the
// derivative of the flux in the drop.
TEST(WallFluxClosure, ElectronFluxOverTheSheath) {
  reset_all_state();
  workservicesi1.IESPEC = 1;
  workjexr6.SPMASS(1) = 5.486e-4f;
  const double e = 1.602176634e-19, me = 9.1093837e-31;
  struct Case {
    double n, te, drop;
  } cases[] = {{1.0e10, 3.0, 0.0}, {1.0e11, 3.0, 14.0}, {4.0e11, 2.5, 30.0}, {1.0e9, 5.0, -7.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    const double vth = std::sqrt(8.0 * c.te * e / (3.14159265358979 * me)) * 100.0;  // cm/s
    const double expected = 0.25 * c.n * vth * std::exp(-std::max(c.drop, 0.0) / c.te);
    EXPECT_NEAR(sheath_electron_flux(c.n, c.te, c.drop), expected, 1e-2 * expected);
    const double d = 1e-4;
    const double fd = c.drop > 0.0 ? (sheath_electron_flux(c.n, c.te, c.drop + d) -
                                      sheath_electron_flux(c.n, c.te, c.drop - d)) / (2.0 * d)
                                   : 0.0;
    EXPECT_NEAR(sheath_electron_slope(c.n, c.te, c.drop), fd, 1e-6 * std::abs(expected) + 1e-9);
    // The pair from one exponential: the same two values.
    const SheathElectronFlux both = sheath_electron_flux_slope(c.n, c.te, c.drop);
    EXPECT_EQ(both.flux, sheath_electron_flux(c.n, c.te, c.drop));
    EXPECT_EQ(both.slope, sheath_electron_slope(c.n, c.te, c.drop));
  }
  EXPECT_EQ(sheath_electron_flux(0.0, 3.0, 1.0), 0.0);
  EXPECT_EQ(sheath_electron_flux(1.0e10, 0.0, 1.0), 0.0);
  reset_all_state();
}

// A floating wall: the wall node (2, 2) holds the charge of the fluid fluxes
// into it (a dielectric 1 cm thick of permittivity 4 behind it); the plasma
// node (3, 2) stays at 20 V. The electrons drift and diffuse across the wall
// face in the face field of the potential solve, which carries the sheath
// drop as a jump; the ions drift in far below the Bohm flux and are raised
// to it. The sheath model and the wall settle together: no net current
// reaches the wall, and the sheath drop is the floating potential,
// V_f = (kTe / 2e) ln(M / (2 pi m_e)) = 4.68 kTe/e for argon (Lieberman &
// Lichtenberg, Principles of Plasma Discharges and Materials Processing,
// 2nd ed., Wiley 2005, eq. (10.2.4)). With the jump taken the wrong way in
// the potential solve, or without the ion floor, the drop is not V_f.
TEST_F(SheathPoint, FloatingWallSettlesWithNoNetCurrentAtTheFloatingDrop) {
  const double n = 1.0e10, Te = 3.0, M = 39.95, me = 5.485799e-4, VP = 20.0, h = 0.1;
  const double e = 1.602176634e-19, amu = 1.66053907e-27;
  const double uB = std::sqrt(Te * e / (M * amu)) * 100.0;
  const double mu = 1.0e6, D = mu * Te;  // electron mobility (cm^2/V/s) and diffusion (cm^2/s)
  workjexi2.ISHEATH = 1;
  workjexi2.IRIE = 1;
  workchemd3.DEN(3, 2, 1) = n;
  workchemd3.DEN(3, 2, 2) = n;
  workkind2.PHI(3, 2) = VP;
  workkind2.PHI(2, 2) = VP;
  workkind3.DTSTEP = 2.0e-11;
  ASSERT_TRUE(sheath_closes_wall_fluxes());
  const double e_over_c = e / (4.0 * 8.85e-14);  // V cm^2 per charge on the wall
  auto& F = workfluidcircuit.FLUXR;
  double net = 0.0;
  for (int s = 0; s < 40000; ++s) {
    compute_tarsels();
    // Electrons across the face (wall node empty), the drift with charge -1.
    F(2, 2, 1) = drift_diffusion_flux(-mu * workpotential.EFR(2, 2), 0.0, n, 2.0 * D, h);
    F(2, 2, 2) = -0.1 * n * uB;
    close_ion_wall_fluxes(2);
    net = F(2, 2, 1) - F(2, 2, 2);  // ions less electrons toward the wall (-r)
    sheathsub();
    workkind2.PHI(2, 2) += e_over_c * net * workkind3.DTSTEP;
    ASSERT_LT(std::abs(workkind2.PHI(2, 2)), 1.0e3) << "the wall runs away at step " << s;
  }
  const double Vf = 0.5 * Te * std::log(M / (2.0 * 3.14159265358979 * me));
  EXPECT_NEAR(Vf / Te, 4.68, 0.01);
  EXPECT_LT(std::abs(net), 1e-3 * n * uB);
  EXPECT_NEAR(workfluidcircuit.FLUXR(2, 2, 2), -n * uB, 1e-2 * n * uB);  // e/amu as above
  // The model's e/amu puts its electron thermal speed 0.8 % low: 0.008 kTe.
  EXPECT_NEAR(workcfcharged.VSHDROP(1), Vf, 0.01 * Vf);
  // The wall sits below the plasma by the drop and the retarding field
  // that holds the fluid electrons to the ion flux: a few kTe/e in all.
  const double drop = VP - workkind2.PHI(2, 2);
  EXPECT_GT(drop, Vf);
  EXPECT_LT(drop, Vf + 3.0 * Te);
}

TEST_F(SheathPoint, UnknownWallDirectionStopsTheRun) {
  workjexi3.IBNDDIR(1) = 5;
  ScratchDir dir;
  const std::string out = output_of_stop([] { sheathsub(); });
  EXPECT_NE(out.find("has the wall direction    5"), std::string::npos) << out;
}

}  // namespace
}  // namespace duvo::test
