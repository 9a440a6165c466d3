// The implicit full-wave step: its driver (failed and unconverged solves),
// the derived fields, the plasma terms, the field harmonics, and the physics
// of the step checked against closed forms: the TM010 resonance of a metal
// pillbox, the energy a lossless cavity keeps at large Courant numbers, the
// skin depth of a collisional plasma slab and the standing wave of a
// parallel plate fed at its rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "call_trace.h"
#include "cf/full_wave_coupling.h"
#include "fullwave/full_wave.h"
#include "cf/potential.h"
#include "cf/potential_solve.h"
#include "full_wave_fixture.h"
#include "potential_arrays.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd2.h"
#include "workjexi4.h"
#include "workservices.h"

namespace duvo::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
const double kEps0 = static_cast<double>(8.85e-14f), kMu0 = static_cast<double>(1.26e-8f);
// The light speed of the scheme's own eps0 and mu0.
const double kLight = 1.0 / std::sqrt(kEps0 * kMu0);

// Prepares the installed and set-up mesh for implicit steps of length dt:
// the edge permittivities over dt, a potential equation with unit
// coefficients and no charge (so the potential stays at the metals' 0), and
// the ILU-CGS solver with a tight tolerance.
void prepare_steps(double dt) {
  auto& d = work_maxwelldp1;
  const double f = d.DTRF_MAXWELL / dt;
  for (auto* a : {&d.CDIAG_E1, &d.CDIAG_E2}) {
    for (int j = a->lbound(2); j <= a->ubound(2); ++j)
      for (int i = a->lbound(1); i <= a->ubound(1); ++i) (*a)(i, j) *= f;
  }
  for (auto* a : {&d.CDIAG_E1_S, &d.CDIAG_E2_S}) {
    for (int j = a->lbound(2); j <= a->ubound(2); ++j)
      for (int i = a->lbound(1); i <= a->ubound(1); ++i) (*a)(i, j) *= f;
  }
  workkind3.DTSTEP = dt;
  auto& k2 = workkind2;
  for (auto* a : {&k2.CEPS_IP, &k2.CEPS_IM, &k2.CEPS_JP, &k2.CEPS_JM}) a->fill(1.0);
  workjexi4.IPOISSON_SPARSE_TYPE = 1;
  workjexd2.DSLUCS_TOL = 1.0e-12;
  workcfloop.NSTEP_FLUID = 2;
  workkini1.IMAXWELL_ON = 1;
}

// One full-wave step: the plasma terms, then the field and potential solves.
void step() {
  eimplicit_fdtd_maxwell();
  int fail = 0;
  maxwell_sparse_solver(fail, 1, 1);
  ASSERT_EQ(fail, 0);
}

const Work_maxwelldp1& D = work_maxwelldp1;

// The frequency of E_z at a probe from its zero crossings over a few periods.
double ringing_frequency(int probe_j, double dt, int periods) {
  double t = 0.0, last = D.E2_MAXWELL(1, probe_j), first_cross = -1.0, last_cross = -1.0;
  int crossings = 0;
  while (crossings < 2 * periods + 1 && t < 1.0e-6) {
    step();
    t += dt;
    const double now = D.E2_MAXWELL(1, probe_j);
    if ((last > 0.0) != (now > 0.0)) {
      const double at = t - dt * now / (now - last);
      if (first_cross < 0.0) first_cross = at;
      last_cross = at;
      ++crossings;
    }
    last = now;
  }
  return (crossings - 1) / 2.0 / (last_cross - first_cross);
}

// A closed vacuum pillbox started in its TM010 mode rings at
// 2.405 c / (2 pi R); the time-centred step at 60 steps per period.
TEST(FullWaveStep, PillboxRingsAtTm010) {
  const Pillbox b = pillbox(3.0, 30);
  start_mode(b, 0);
  const double expected = 2.404825557695773 * kLight / (2.0 * kPi * b.R);
  const double dt = 1.0 / expected / 60.0;
  prepare_steps(dt);
  const double f = ringing_frequency(15, dt, 2);
  EXPECT_NEAR(f, expected, 0.005 * expected);
}

// The same on a mesh twice as coarse split into 2 x 2 sub-cells: the step
// runs on the sub-cells and the cell fields are their means. The mesh starts
// at row 0: the axial sub-cell map of a mesh starting at row 1 counts three
// sub-cells in its first row and stops the set-up.
TEST(FullWaveStep, PillboxRingsAtTm010OnSubCells) {
  if (IRSPLITDIM_MAX < 2) GTEST_SKIP() << "sub-cells exist only in the full-wave build";
  const Pillbox b = pillbox(3.0, 15, 20, 2, 0);
  const double k = 2.404825557695773 / b.R;
  auto& d = work_maxwelldp1;
  const auto& w = work_maxwelli;
  for (int js = w.IZMIN_S; js <= w.IZMAX_S; ++js)
    for (int is = w.IRMIN_S; is <= w.IRMAX_S; ++is)
      if (w.ISUB_EZ_ACTIVE(is, js) == 1) {
        d.E2_SUB(is, js) = std::cyl_bessel_j(0, k * d.R_SUB(is));
        d.E2_SUB_SP(is, js) = static_cast<float>(d.E2_SUB(is, js));
      }
  const double expected = 2.404825557695773 * kLight / (2.0 * kPi * b.R);
  const double dt = 1.0 / expected / 60.0;
  prepare_steps(dt);
  step();  // the cell fields from the sub-cells
  const double f = ringing_frequency(8, dt, 2);
  EXPECT_NEAR(f, expected, 0.005 * expected);
}

// The r-weighted energy of the fields, each at the one time level the
// time-centred step keeps (the axis edge stands for the disc of radius dr/2).
double cavity_energy(const Pillbox& b) {
  double sum = 0.0;
  for (int j = 1; j <= b.nz + 1; ++j)
    for (int i = 1; i <= b.nr + 1; ++i) {
      const double rc = (i - 0.5) * b.dr, rn = i == 1 ? b.dr / 8.0 : (i - 1) * b.dr;
      const double e1 = D.E1_MAXWELL(i, j), e2 = D.E2_MAXWELL(i, j), h = D.HTHETA_MAXWELL(i, j);
      sum += kEps0 * (rc * e1 * e1 + rn * e2 * e2) + kMu0 * rc * h * h;
    }
  return sum;
}

// Lossless: the step conserves the field energy to the solver's tolerance,
// also far beyond the explicit stability limit.
TEST(FullWaveStep, LosslessCavityConservesEnergyAtLargeCourantNumbers) {
  for (const double courant : {0.5, 10.0, 100.0}) {
    const Pillbox b = pillbox(1.0, 10, 20);
    start_mode(b, 1);
    const double dt = courant * b.dz / kLight;
    prepare_steps(dt);
    const double w0 = cavity_energy(b);
    ASSERT_GT(w0, 0.0);
    for (int s = 1; s <= 20; ++s) {
      step();
      EXPECT_NEAR(cavity_energy(b), w0, 1.0e-7 * w0) << "Courant " << courant << " step " << s;
    }
  }
}

// A uniform collisional plasma (sigma = e n mu from the electron density and
// mobility) fills a planar channel between metal walls; its bottom edge is
// driven at f. The field falls as exp(-z/delta) and lags by z/delta,
// delta = sqrt(2/(omega mu0 sigma)). The sheath mask of the edges at the
// plasma's border is lifted so that the slab is uniform up to its walls.
TEST(FullWaveStep, CollisionalSlabSkinDepth) {
  const double freq = 13.56e6, omega = 2.0 * kPi * freq;
  const double ne = 1.0e12, mobility = 6.25e6;
  const double sigma = static_cast<double>(1.6e-19f) * ne * static_cast<double>(static_cast<float>(mobility));
  const double delta = std::sqrt(2.0 / (omega * kMu0 * sigma));
  const double dz = delta / 8.0;
  const int nz = 6 * 8;
  std::vector<std::string> rows{std::string(8, 'A')};
  for (int j = 0; j < nz - 1; ++j) rows.push_back("A......A");
  rows.push_back(std::string(8, 'A'));
  PointMap p{.rows = rows, .solid = "A"};
  p.dr = 1.0f;
  p.dz = static_cast<float>(dz);
  install(p);
  workjexi2.IXZ = 1;
  workjexi2.ISYM = 0;
  set_up_full_wave();
  electrons_only();
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= 9; ++i) {
      workchemd3.DEN(i, j, 1) = ne;
      workchemr1.XMOBR(i, j, 1) = workchemr1.XMOBZ(i, j, 1) = static_cast<float>(mobility);
    }
  auto& w = work_maxwelli;
  for (int j = 1; j <= nz + 1; ++j)
    for (int i = 1; i <= 8; ++i) w.IPLASMA_INNER_R(i, j) = w.IPLASMA_INNER_Z(i, j) = 1;
  for (int i = 1; i <= 7; ++i) w.ICABLE_RSRC(i, 1) = 1;
  work_maxwelldp1.RAMP_MAXWELL = 1.0;
  const int per_period = 100;
  const double dt = 1.0 / freq / per_period;
  prepare_steps(dt);

  auto& d = work_maxwelldp1;
  std::vector<std::complex<double>> harmonic(static_cast<std::size_t>(nz / 2 + 1), 0.0);
  double t = 0.0;
  for (int s = 1; s <= 7 * per_period; ++s) {
    t += dt;
    for (int i = 1; i <= 7; ++i) d.E1_MAXWELL(i, 1) = std::sin(omega * t);
    step();
    if (s <= 6 * per_period) continue;
    for (std::size_t j = 0; j < harmonic.size(); ++j)
      harmonic[j] += d.E1_MAXWELL(4, static_cast<int>(j) + 1) * std::exp(std::complex<double>(0.0, -omega * t));
  }
  // Slopes of log-amplitude and phase between 0.5 and 3 skin depths.
  const int ja = 4, jb = 24;
  const double dzab = (jb - ja) * dz;
  const double decay = std::log(std::abs(harmonic[ja]) / std::abs(harmonic[jb])) / dzab;
  const double lag = std::remainder(std::arg(harmonic[ja]) - std::arg(harmonic[jb]), 2.0 * kPi) / dzab;
  EXPECT_NEAR(decay * delta, 1.0, 0.02);
  EXPECT_NEAR(lag * delta, 1.0, 0.02);
}

// A vacuum parallel plate (two metal discs of radius R, 1 cm apart) fed at
// its rim by E_z = sin(omega t), switched on over ten periods so that the
// lossless gap keeps no ringing of its own modes (the lowest, at
// 2.405 c / (2 pi R), lies at 1.6 times the drive): the gap's field stands
// as E_z(r) = J0(k r) / J0(k R), k = omega / c, uniform across the gap.
TEST(FullWaveStep, ParallelPlateFedAtItsRimStandsAsJ0) {
  const int nr = 40, nz = 4;
  const double R = 10.0, gap = 1.0, kR = 1.5;
  std::vector<std::string> rows{std::string(nr + 1, 'A')};
  for (int j = 0; j < nz - 1; ++j) rows.push_back(std::string(nr, '.') + "A");
  rows.push_back(std::string(nr + 1, 'A'));
  PointMap p{.rows = rows, .solid = "A"};
  p.dr = static_cast<float>(R / nr);
  p.dz = static_cast<float>(gap / nz);
  install(p);
  set_up_full_wave();
  auto& w = work_maxwelli;
  for (int j = 1; j <= nz; ++j) w.ICABLE_ZSRC(nr + 1, j) = 1;
  const double k = kR / R, omega = k * kLight, period = 2.0 * kPi / omega;
  const int per_period = 100;
  const double dt = period / per_period;
  prepare_steps(dt);

  auto& d = work_maxwelldp1;
  std::vector<std::complex<double>> harmonic(nr + 2, 0.0);
  const int ramp = 10 * per_period;
  double t = 0.0;
  for (int s = 1; s <= ramp + 4 * per_period; ++s) {
    t += dt;
    const double on = s < ramp ? 0.5 * (1.0 - std::cos(kPi * s / ramp)) : 1.0;
    for (int j = 1; j <= nz; ++j) d.E2_MAXWELL(nr + 1, j) = on * std::sin(omega * t);
    step();
    if (s <= ramp) continue;
    for (int i = 1; i <= nr + 1; ++i)
      harmonic[i] += d.E2_MAXWELL(i, nz / 2) * std::exp(std::complex<double>(0.0, -omega * t));
  }
  const double rim = std::abs(harmonic[nr + 1]);
  double worst = 0.0;
  for (int i = 1; i <= nr; ++i) {
    const double r = (i - 1) * R / nr;
    const double expected = std::cyl_bessel_j(0.0, k * r) / std::cyl_bessel_j(0.0, kR);
    worst = std::max(worst, std::abs(std::abs(harmonic[i]) / rim / expected - 1.0));
  }
  EXPECT_LT(worst, 0.01) << "largest relative departure from J0(kr) / J0(kR)";
  // In phase with the drive everywhere (a standing wave).
  for (int i = 1; i <= nr; ++i)
    EXPECT_LT(std::abs(std::remainder(std::arg(harmonic[i]) - std::arg(harmonic[nr + 1]), 2.0 * kPi)), 0.01) << i;
}

// ---- Driver ------------------------------------------------------------------

int solves = 0;
void fail_fields(int system, int, int& iter, int& ierr) {
  ++solves;
  iter = 3;
  ierr = system == 1 ? 7 : 0;
}
void fail_potential(int system, int, int& iter, int& ierr) {
  ++solves;
  iter = 3;
  ierr = system == 2 ? 7 : 0;
}
int seen_itmax = 0;
void never_converges(int system, int itmax, int& iter, int& ierr) {
  ++solves;
  seen_itmax = itmax;
  iter = itmax;
  ierr = system == 1 ? 2 : 0;
}

// A small cavity ringing in its TM011 mode, ready for a step.
void small_cavity() {
  const Pillbox b = pillbox(1.0, 4, 4);
  start_mode(b, 1);
  prepare_steps(b.dz / kLight);
}

// A failed solve on an attempt before the caller's last asks for the step
// again and writes nothing, whether the field or the potential solve failed;
// with the electron momentum equation as well; on the last attempt an
// unconverged field solve is retried up to five times,
// each retry announced, with the fixed iteration limit 8000.
TEST(FullWaveStep, FailedSolvesRepeatTheStepOrRetry) {
  for (const auto fail : {&fail_fields, &fail_potential}) {
    small_cavity();
    const auto e1 = D.E1_MAXWELL;
    const auto efr = workpotential.EFR;
    set_maxwell_solve_double(fail);
    solves = 0;
    eimplicit_fdtd_maxwell();
    int ifail = 0;
    maxwell_sparse_solver(ifail, 1, 5);
    set_maxwell_solve_double(nullptr);
    EXPECT_EQ(ifail, 1);
    EXPECT_EQ(solves, fail == &fail_fields ? 1 : 2);
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(D.E1_MAXWELL(i, j), e1(i, j));
        EXPECT_EQ(workpotential.EFR(i, j), efr(i, j));
      }
    EXPECT_EQ(workpotential.NSPARSEITER, 0);
  }

  // With the electron momentum equation the potential system is the coupled
  // electron solve; its failure repeats the step too.
  small_cavity();
  workkini1.IEMOM_ON = 1;
  workjexi4.ISNUM = 1;
  workservicesi1.IESPEC = 1;
  const auto e1 = D.E1_MAXWELL;
  set_emom_solve_double([](int, int& iter, int& ierr) {
    ++solves;
    iter = 1;
    ierr = 7;
  });
  solves = 0;
  eimplicit_fdtd_maxwell();
  int ifail_emom = 0;
  maxwell_sparse_solver(ifail_emom, 1, 5);
  set_emom_solve_double(nullptr);
  workkini1.IEMOM_ON = 0;
  EXPECT_EQ(ifail_emom, 1);
  EXPECT_EQ(solves, 1);
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(D.E1_MAXWELL(i, j), e1(i, j));

  small_cavity();
  set_maxwell_solve_double(&never_converges);
  solves = 0;
  eimplicit_fdtd_maxwell();
  int ifail = 0;
  ::testing::internal::CaptureStdout();
  maxwell_sparse_solver(ifail, 5, 5);
  const std::string out = ::testing::internal::GetCapturedStdout();
  set_maxwell_solve_double(nullptr);
  EXPECT_EQ(ifail, 0);
  EXPECT_EQ(solves, 5 + 1);
  EXPECT_EQ(seen_itmax, 8000);
  const std::string line = " ********* MAXWELL IERR_DSLUCS = 2 **********\n";
  std::size_t lines = 0;
  for (std::size_t p = out.find(line); p != std::string::npos; p = out.find(line, p + 1)) ++lines;
  EXPECT_EQ(lines, 4u) << out;
}

// The face fields are the wave field minus the potential's gradient, only
// the potential's where no wave field is solved; 1 A/cm of H is 1.26 G.
TEST(FullWaveStep, DerivedFields) {
  const Pillbox b = pillbox(1.0, 4, 4);
  auto& d = work_maxwelldp1;
  const auto& w = work_maxwelli;
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) {
      workkind2.PHI(i, j) = 3.0 * (i - 1) * b.dr - 2.0 * (j - 1) * b.dz;
      d.E1_MAXWELL(i, j) = d.E2_MAXWELL(i, j) = 5.0;
      d.HTHETA_MAXWELL(i, j) = 1.0;
    }
  compute_emfields();
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(workpotential.EFR(i, j), -3.0 + 5.0 * std::max(w.IER_ACTIVE(i, j), w.ICABLE_RSRC(i, j)), 1e-5);
      EXPECT_NEAR(workpotential.EFZ(i, j), 2.0 + 5.0 * std::max(w.IEZ_ACTIVE(i, j), w.ICABLE_ZSRC(i, j)), 1e-5);
      EXPECT_NEAR(d.BTHETA_MAXWELL(i, j), 1.26, 1.26 * 1e-7);
    }
  EXPECT_EQ(w.IER_ACTIVE(1, 1), 0);  // the face on the bottom metal keeps only the potential's field
}

// Without the electron momentum unknowns the step solves for no electron
// flux: the stored fluxes are the last electron update's, which the energy
// equation reads beside the densities, and the step leaves them as they are,
// also out of a node emptied below the density floor (clipping them there
// kept the heat of the electrons leaving a sheath node while the electrons
// went, and its temperature ran away).
TEST(FullWaveStep, FluxesTheStepDoesNotSolveForStayAsTheyWere) {
  const Pillbox b = pillbox(1.0, 4, 4);
  prepare_steps(0.05 * b.dz / kLight);
  workkini1.IEMOM_ON = 0;
  workservicesi1.IESPEC = 1;
  workjexd2.XDENMINE = 1.0e3;
  auto& f = workfluidcircuit;
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 5; ++i) {
      workchemd3.DEN(i, j, 1) = (i + j) % 2 == 0 ? 0.0 : 1.0e9;  // every other node emptied
      f.FLUXR(i, j, 1) = (i % 2 == 0 ? 1.0 : -1.0) * 2.0e14;
      f.FLUXZ(i, j, 1) = (j % 2 == 0 ? -1.0 : 1.0) * 3.0e14;
    }
  step();
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 5; ++i) {
      EXPECT_EQ(f.FLUXR(i, j, 1), (i % 2 == 0 ? 1.0 : -1.0) * 2.0e14) << i << ' ' << j;
      EXPECT_EQ(f.FLUXZ(i, j, 1), (j % 2 == 0 ? -1.0 : 1.0) * 3.0e14) << i << ' ' << j;
    }
}

// ---- Plasma terms --------------------------------------------------------------

// One plasma face between two plasma nodes of a uniform 4 x 4 plasma with
// an ion flux and an electron flux, with and without the electron momentum
// unknowns (FAC_DRIDIF 0.5), and with the drive's ramp at 0: the
// conductivity against e n mu, whole in every case, and the E1 row's
// right-hand side, which subtracts no current (the potential equation or the
// momentum system carries the charge the ions and the electrons move; the
// wave field's own conduction is the electron drift the conductivity gives
// it). With the momentum unknowns the row took half the conductivity and
// the ions' current with the mean of the electrons' diffusion flux and
// their flux extrapolated over the step.
TEST(FullWaveStep, PlasmaConductivityAndCurrents) {
  struct Case {
    int emom;
    double ramp;
  };
  for (const Case c : {Case{0, 1.0}, Case{1, 1.0}, Case{1, 0.0}}) {
    install({.rows = {"AAAAAA", "A....A", "A....A", "A....A", "A....A", "AAAAAA"}, .solid = "A"});
    set_maxwell();
    geomjex_maxwell();
    clear_full_wave_fields();
    workjexi4.ISNUM = 2;
    workservicesi1.IESPEC = 1;
    workjexi1.ICHARGE(1) = -1;
    workjexi1.ICHARGE(2) = 1;
    for (int j = 0; j <= 7; ++j)
      for (int i = 0; i <= 7; ++i) {
        workchemd3.DEN(i, j, 1) = 1.0e10 * (1.0 + 0.1 * i);
        workchemr1.XMOBR(i, j, 1) = 1.0e6f;
        workchemr1.DIFR(i, j, 1) = 2.0e6f;
        workfluidcircuit.FLUXR(i, j, 1) = 3.0e15;
        workglobal.FLUXRH(i, j, 1) = 1.0e15;
        workfluidcircuit.FLUXR(i, j, 2) = 5.0e14;
      }
    workkini1.IEMOM_ON = c.emom;
    workjexd1.FAC_DRIDIF = 0.5;
    workkind3.DTSTEP = 1.0e-10;
    work_maxwelldp1.RAMP_MAXWELL = c.ramp;
    eimplicit_fdtd_maxwell();
    const int i = 3, j = 3;  // the radial face from node (3, 3) to (4, 3), inside the plasma
    ASSERT_EQ(work_maxwelli.IPLASMA_INNER_R(i, j), 1);
    const double e = static_cast<double>(1.6e-19f);
    const double sigma = e * 1.0e6 * 0.5 * (workchemd3.DEN(i, j, 1) + workchemd3.DEN(i + 1, j, 1));
    EXPECT_NEAR(work_maxwelldp1.CSIG_E1(i, j), sigma, 1e-12 * sigma) << c.emom << " " << c.ramp;
    const auto& d = work_maxwelldp1;
    const double old_terms = (d.CDIAG_E1(i, j) - 0.5 * d.CSIG_E1(i, j)) * d.E1_OLD(i, j);
    EXPECT_NEAR(work_maxwellwork.RHS_E1(i, j), old_terms, 1e-9 * std::abs(e * 5.0e14) + 1e-30)
        << c.emom << " " << c.ramp;
  }
}

// No diffusive flux leaves a node outside the plasma, none passes between
// two of them.
TEST(FullWaveStep, DiffusionFluxKeepsOutOfWalls) {
  install({.rows = {"AAAA", "A..A", "AAAA"}, .solid = "A"});
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 5; ++i) {
      workchemr1.DIFR(i, j, 1) = workchemr1.DIFZ(i, j, 1) = 1.0e6f;
      workchemd3.DEN(i, j, 1) = i == 1 || j == 1 ? 1.0e12 : 1.0e9;  // the wall nodes dense
    }
  workchemd3.DEN(2, 1, 1) = 1.0e9;
  EXPECT_EQ(bf_rfluxdif(1, 2, 1), 0.0);  // wall node 1 to plasma node 2: would flow out of the wall
  EXPECT_EQ(bf_zfluxdif(2, 1, 1), 0.0);
  EXPECT_EQ(bf_rfluxdif(1, 1, 1), 0.0);  // two wall nodes
  workchemd3.DEN(1, 2, 1) = 1.0e6;        // now into the wall
  EXPECT_LT(bf_rfluxdif(1, 2, 1), 0.0);
}

// ---- Harmonics ------------------------------------------------------------------

void set_metals(const std::vector<double>& freqs) {
  workjexr5.RFFAC_MAX = 300.0f;
  workjexi2.IMETALS = static_cast<int>(freqs.size());
  for (int m = 1; m <= workjexi2.IMETALS; ++m) {
    workjexd1.VRFM(m) = 100.0;
    workjexd1.FREQM(m) = freqs[static_cast<std::size_t>(m - 1)];
  }
}

int samples_for(const std::vector<double>& freqs) {
  zero_state_blocks();
  set_metals(freqs);
  int n = 0, irffac = 0;
  bf_fourier(n, 2, irffac);
  return irffac;
}

TEST(FullWaveStep, HarmonicSamplesPerCycle) {
  EXPECT_EQ(samples_for({13.56e6}), 300);
  EXPECT_EQ(samples_for({2.0e6, 60.0e6}), 9000);
  EXPECT_EQ(samples_for({}), 0);  // no powered metal: nothing to sample
}

// A field A cos(2 pi f t + phi) sampled over two periods gives amplitude A
// and phase phi, also when one step of the window was halved (two samples
// half a step apart); a call without a sample gives zero harmonics.
TEST(FullWaveStep, HarmonicOfASinusoid) {
  const double f = 13.56e6, A = 7.0, phi = 0.8;
  for (const bool halved : {false, true}) {
    install({.rows = {"...", "..."}});
    set_metals({f});
    work_maxwellcur.IFREQ_UNIQUE = 1;
    work_maxwellcur.FREQ_UNIQUE(1) = f;
    workcfgas.TIMEKIN = 1.0e-3;
    const double dt = 1.0 / f / 300.0;
    int n = 0, irffac = 0;
    workkind3.TCALL = 0.0;
    const auto sample = [&](double h) {
      workkind3.TCALL += h;
      workkind3.DTSTEP = h;
      const double t = workcfgas.TIMEKIN + workkind3.TCALL;
      work_maxwelldp1.E2_MAXWELL(2, 1) = A * std::cos(2.0 * kPi * f * t + phi);
      bf_fourier(n, 0, irffac);
    };
    for (int s = 1; s <= 600; ++s) {
      if (halved && s == 200) {
        sample(dt / 2.0);
        sample(dt / 2.0);
      } else {
        sample(dt);
      }
    }
    bf_fourier(n, 1, irffac);
    EXPECT_NEAR(work_maxwelldp1.E2_AMP(2, 1, 1), A, 1e-4 * A) << halved;
    EXPECT_NEAR(work_maxwelldp1.E2_PHASE(2, 1, 1), phi, 1e-3) << halved;
    EXPECT_EQ(work_maxwelldp1.E2_AMP(1, 1, 1), 0.0);
    EXPECT_EQ(work_maxwelldp1.E2_PHASE(1, 1, 1), 0.0);
  }
  work_maxwelldp1.TSAMP_MAXWELL = 0.0;
  int n = 0, irffac = 0;
  bf_fourier(n, 1, irffac);
  EXPECT_EQ(work_maxwelldp1.E2_AMP(2, 1, 1), 0.0);
}

}  // namespace
}  // namespace duvo::test
