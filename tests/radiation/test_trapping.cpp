// Trapping of resonance radiation: the photon Monte Carlo's trap factor in a
// long cylinder against Holstein's fundamental-mode decay rate, an optically
// thin gas, and the bookkeeping of launch, seeding and hand-over.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "common/errors.h"
#include "potential_arrays.h"
#include "rad_fixture.h"
#include "radiation/radiation.h"
#include "work_ran3.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexfields.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workrad.h"
#include "workjexr1.h"

namespace duvo {
namespace trapping_cases {

// Holstein's escape factor of a Doppler line in an infinite cylinder of
// radius R (Phys. Rev. 72, 1212 (1947); 83, 1159 (1951)): the fundamental
// mode decays at g times the natural rate, g = 1.60 / (k0R sqrt(pi ln k0R)).
double holstein_trap_factor(double k0R) { return k0R * std::sqrt(M_PI * std::log(k0R)) / 1.60; }

// Some 12,000 photons (20 to 80 per launching cell; about 9 s): the trap
// factors come within 3 % of Holstein's (230 and 2,875), their ratio within
// 3 % of 12.2. The checked build follows some 3,000 (about 14 s there): the
// factors within 9 %, the ratio 13.5, so it checks the ratio to 15 %. The
// streams are seeded: the outcome of a build is reproducible.
#ifdef DUVO_BOUNDS_CHECK
constexpr int kPhotons = 5;
constexpr double kRatioTolerance = 0.15;
#else
constexpr int kPhotons = 20;
constexpr double kRatioTolerance = 0.10;
#endif

TEST_F(CylinderFixture, HolsteinTrapFactorOfALongCylinder) {
  double factor[2] = {};
  const double depths[2] = {100.0, 1000.0};
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(depths[c]);
    reset_all_state();
    build(depths[c], kPhotons, 4 * kPhotons);
    const auto t0 = std::chrono::steady_clock::now();
    radiation_trapping(workjexr1.DENS);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const Workrad& w = workrad;
    const double k0R = w.XKAPMAX(1) * kRadius;
    EXPECT_NEAR(k0R / depths[c], 1.0, 0.01) << "the line-centre absorption of the tables";
    factor[c] = w.TRAPFACTOR(1, 1);
    const double expected = holstein_trap_factor(k0R);
    std::printf("k0R %.1f: trap factor %.1f, Holstein %.1f, photons %lld, absorptions %lld, %.2f s\n", k0R,
                factor[c], expected, static_cast<long long>(w.NLAUNCHED(1, 1)),
                static_cast<long long>(w.NABSORPTIONS), seconds);
    EXPECT_NEAR(factor[c] / expected, 1.0, 0.15);
  }
  EXPECT_NEAR(factor[1] / factor[0] / 12.2, 1.0, kRatioTolerance);
}


// A pressure-broadened line (damping 40: the Lorentz half width is 20
// Doppler widths) at k0R = 1000 of its line centre, its wings cut at 100 half
// widths (the default FRACLOR 1e-4, the band IWLDOP there too). Holstein's
// escape factor of a Lorentz line in a long cylinder is 1.115 / sqrt(pi k0R)
// (Phys. Rev. 83, 1159 (1951)); the photons of the far wings, which would
// escape, are emitted in the core instead, so the photon Monte Carlo's escape
// falls short of Holstein's, by some 30 % as band_escape estimates. (With
// the 1001 table points over the band, five to the half width, the Monte
// Carlo's escape moves by 10 % and more when the band's width changes by a
// few per cent: the comparison is loose.) The run's report names the share
// left out in a notice, once per run.
TEST_F(CylinderFixture, CutLorentzWingsLoseEscapeAndTheReportSaysSo) {
  constexpr double c = 20.0, k0R = 1000.0;
  // k0R of build() is that of the Doppler profile's centre, 2 sqrt(ln2/pi)
  // per Doppler width against 1/(pi c) for the Lorentz line's.
  build(k0R * 2.0 * std::sqrt(std::log(2.0) / M_PI) * M_PI * c, kPhotons / 2, 2 * kPhotons);
  workjexd8.XKSAMECOL(1) *= 2.0 * c * M_PI * doppler_width() / test::kLineCollisions;
  workjexi10.IWLDOP = 2000;
  workjexi10.IVPNTS = 1001;
  radiation_trapping(workjexr1.DENS);
  const Workrad& w = workrad;
  EXPECT_NEAR(w.XKAPMAX(1) * kRadius / k0R, 1.0, 0.02) << "the Lorentz line's centre";
  const double holstein = 1.115 / std::sqrt(M_PI * k0R);
  const double escape = 1.0 / w.TRAPFACTOR(1, 1);
  const BandEscape b = band_escape(2.0 * c, M_PI * c * k0R, 2000, 1e-4);
  std::printf("escape %.5f of Holstein's %.5f (%.3f), estimated %.3f, photons %lld\n", escape, holstein,
              escape / holstein, 1.0 - b.share, static_cast<long long>(w.NLAUNCHED(1, 1)));
  EXPECT_LT(escape / holstein, 0.85);
  EXPECT_NEAR(escape / holstein, 1.0 - b.share, 0.15);
  radiation_trapping(workjexr1.DENS);  // the notice is not repeated
  const std::string text = report();
  const std::size_t at = text.find("***** NOTICE *****");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.find("***** NOTICE *****", at + 1), std::string::npos);
  // The notice reckons with the worst cell and the plasma's extent (here
  // its wall cells too: a radius of 1.1 cm).
  const std::size_t about = text.find("about", at);
  ASSERT_NE(about, std::string::npos) << text.substr(at, 600);
  EXPECT_NEAR(std::stoi(text.substr(about + 5, 4)), 100.0 * b.share, 2.0) << text.substr(at, 600);
  EXPECT_NE(text.find("(IWLDOP =    2000, FRACLOR = 1.00E-04)", at), std::string::npos) << text.substr(at, 600);
}

// An optically thin gas: photons leave without absorption, the trapped
// lifetime is the natural one (the mean of the launch's excitation times,
// never reported below it).
TEST_F(CylinderFixture, OpticallyThinGasHasTrapFactorOne) {
  build(1e-4, 10, 20);
  radiation_trapping(workjexr1.DENS);
  const Workrad& w = workrad;
  EXPECT_GT(w.NLAUNCHED(1, 1), 2000);
  EXPECT_LE(w.NABSORPTIONS, 3) << "about one in 1e4 photons is absorbed";
  EXPECT_GE(w.TRAPFACTOR(1, 1), 1.0);
  EXPECT_NEAR(w.TRAPFACTOR(1, 1), 1.0, 0.1);
  EXPECT_NEAR(workjexd1.RATEA(1) * w.TAUTRAP(1, 1), 1.0, 1e-12) << "the mechanism's rate is the trapped one";
  // Streams 71 and 72 are seeded from ISEED, the additions accumulating.
  EXPECT_EQ(work_ran3i.ISEEDRN(71), 45837 + 3990);
  EXPECT_EQ(work_ran3i.ISEEDRN(72), 45837 + 8037);
  // The report block against a gfortran transcript (data/trapping_table.f90).
  report();
  EXPECT_EQ(test::read_lines("jex.out"), test::read_lines(test::source_path("tests/radiation/data/trapping_table.golden")));
}

// Upper-state densities below 1000 cm^-3 launch nothing: the line feeds its
// natural rate, and the report shows the natural lifetime and a factor 1.
TEST_F(CylinderFixture, NoLaunchingCellGivesTheNaturalRate) {
  build(100.0, 2, 8, 900.0);
  workjexd1.RATEA(1) = 5.0;
  radiation_trapping(workjexr1.DENS);
  EXPECT_EQ(workrad.NLAUNCHED(1, 1), 0);
  EXPECT_EQ(workjexd1.RATEA(1), 1.0 / kLifetime);
  EXPECT_EQ(workrad.TRAPFACTOR(1, 1), 1.0);
}

// Every photon quenched at its first absorption: no escape, the report shows
// zeros and the mechanism keeps its rate. Quenching by reaction 2
// "AR* + AR > AR + AR", whose rate dwarfs the radiative one.
TEST_F(CylinderFixture, EveryPhotonQuenchedLeavesTheMechanismAlone) {
  build(1e5, 1, 1);
  workjexi10.IWLDOP = 1;  // a band of one Doppler width: every photon is absorbed near its start
  workjexi10.IVPNTS = 101;
  workjexi2.IRNUM = 2;
  workjexi1.NRXREAC(2) = 2;
  workjexi1.NRXPEND(2) = 7;
  workjexi1.IRXSPEC(1, 2) = 2;
  workjexi1.IRXSPEC(2, 2) = 1;
  workjexi1.IRXSPEC(6, 2) = 1;
  workjexi1.IRXSPEC(7, 2) = 1;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) workkinrates.RATE(i, j, 2) = 1e30;
  workjexd1.RATEA(1) = 5.0;
  radiation_trapping(workjexr1.DENS);
  EXPECT_GT(workrad.NLAUNCHED(1, 1), 0);
  EXPECT_EQ(workrad.NQUENCH(1), 1);
  EXPECT_EQ(workrad.TRAPFACTOR(1, 1), 0.0);
  EXPECT_EQ(workjexd1.RATEA(1), 5.0);
  EXPECT_NE(report().find("     1.0000E-03     0.0000E+00     0.0000E+00\n"), std::string::npos)
      << "the trapped lifetime and factor are reported as 0";
}

// IRAD_REPLACE: the trapped rate replaces the mechanism's only on iterations
// after it; a lower level "-" absorbs on a unit density and has no reaction
// to write.
TEST_F(CylinderFixture, ReplacementIterationAndLineWithoutLowerLevel) {
  build(100.0, 1, 1);
  workjexi10.IRAD_REPLACE = 1;
  workjexd1.RATEA(1) = 5.0;
  radiation_trapping(workjexr1.DENS);
  EXPECT_EQ(workjexd1.RATEA(1), 5.0) << "iteration 1 only reports";
  EXPECT_GT(workrad.TRAPFACTOR(1, 1), 10.0);

  reset_all_state();
  build(100.0, 1, 1);
  workjexc8.CLO(1) = "-";
  workjexd1.RATEA(1) = 5.0;
  radiation_trapping(workjexr1.DENS);
  EXPECT_EQ(workrad.ILOWERLINE(1), 0);
  EXPECT_EQ(workrad.IRADREACT(1), 0);
  EXPECT_EQ(workjexd1.RATEA(1), 5.0);
  EXPECT_NEAR(workrad.TRAPFACTOR(1, 1), 1.0, 0.2) << "a unit density is optically thin";
  EXPECT_GT(workrad.XKAPMAX(1), 0.0);
}

// Re-emission frequencies: complete redistribution draws the local Doppler
// profile (variance of a Gaussian of that full width); the line core within
// FACPFR jitters by at most half a Doppler width; an atom that decays before
// a collision re-emits coherently within the natural width.
TEST_F(CylinderFixture, RedistributionDrawsTheLocalProfile) {
  build(100.0, 1, 1);
  workjexi10.IVPNTS = 1001;
  workjexi10.IWLDOP = 5;
  radiation_trapping(workjexr1.DENS);  // the tables of the cell
  const Workrad& w = workrad;
  const double D = w.DOPW(4, 6, 1), nu0 = w.XNU0(1);
  const int n = 40000;
  double m1 = 0.0, m2 = 0.0;
  for (int k = 0; k < n; ++k) {
    const double x = (xnewfreq(nu0 + 0.7 * D, 1, 4, 6, 1.0) - nu0) / D;
    m1 += x / n;
    m2 += x * x / n;
  }
  const double sigma2 = 1.0 / (8.0 * std::log(2.0));  // Gaussian of unit full width
  EXPECT_NEAR(m1, 0.0, 4.0 * std::sqrt(sigma2 / n));
  EXPECT_NEAR((m2 - m1 * m1) / sigma2, 1.0, 0.03);
  // FACPFR 0: only the exact centre is jittered, by at most D/2.
  for (int k = 0; k < 100; ++k) {
    const double nu = xnewfreq(nu0, 1, 4, 6, 1.0);
    EXPECT_LE(std::abs(nu - nu0), 0.5 * D);
  }
  workjexr8.FACPFR = 10.0f;  // every frequency of the band is in the core
  for (int k = 0; k < 100; ++k) {
    const double nu = xnewfreq(nu0 + 2.0 * D, 1, 4, 6, 1.0);
    EXPECT_LE(std::abs(nu - nu0 - 2.0 * D), 0.5 * D);
  }
  workjexr8.FACPFR = 0.0f;
  // Coherent: half of the shifts lie within half the natural width.
  const double width = 1.0 / kLifetime / (2.0 * M_PI);
  int inside = 0;
  for (int k = 0; k < n; ++k) inside += std::abs(xnewfreq(nu0 + D, 1, 4, 6, 0.0) - nu0 - D) <= 0.5 * width;
  EXPECT_NEAR(static_cast<double>(inside) / n, 0.5, 0.01);
}

// Escape bookkeeping: frequencies outside the band land in the end bins; the
// photo-electron sources at the escape points carry the yield times the
// escaped photon flux over the face toward the gas.
TEST_F(CylinderFixture, EscapeBinsAndPhotoElectronSources) {
  build(100.0, 1, 2);
  workjexi2.IPHOTO_GAMMA = 1;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      workkin2.GAMSECP(i, j) = 0.1f;
      workjexr2.AREARM(i, j) = workjexr2.AREARP(i, j) = workjexr2.AREAZ(i, j) = 2.0f;
    }
  radiation_trapping(workjexr1.DENS);
  Workrad& w = workrad;
  double escaped = 0.0, sources = 0.0;
  for (int v = 1; v <= workjexi10.IVPNTS; ++v) escaped += w.SPECTALLY(v, 1, 1);
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      const double s = workradwall.PHOTOEMFLUX(i, j);
      sources += s * 2.0;
    }
  EXPECT_GT(escaped, 0.0);
  EXPECT_NEAR(sources / (0.1 * escaped / kLifetime), 1.0, 1e-5) << "yield x escaped flux";
  EXPECT_EQ(workradwall.NRADAVE, 1);
  const double lo = w.XFMIN(1) - 10.0 * w.XFSPAN(1), hi = w.XFMIN(1) + 10.0 * w.XFSPAN(1);
  double sum = 0.0;
  const double b1 = w.SPECTALLY(1, 1, 1), bN = w.SPECTALLY(workjexi10.IVPNTS, 1, 1);
  rad_leave_system(lo, 0.0, sum, 2.0, 1, 1, 0.5, 10.0);
  rad_leave_system(hi, 0.0, sum, 3.0, 1, 1, 0.5, 10.0);
  EXPECT_EQ(w.SPECTALLY(1, 1, 1), b1 + 2.0);
  EXPECT_EQ(w.SPECTALLY(workjexi10.IVPNTS, 1, 1), bN + 3.0);
  EXPECT_EQ(sum, 5.0);
}

// One isotope split into two hyperfine components of equal weight: each
// component absorbs with half the line's depth, so components a hundred
// Doppler widths apart trap as one line of half the depth (k0R 50) and
// coincident ones as the whole line (k0R 100). The trapped lifetime is the
// isotope's, reported on its last component (the first shows 0).
TEST_F(CylinderFixture, HyperfineComponentsTrapApartOrTogether) {
  const auto components = [&](double shift_widths) {
    reset_all_state();
    build(100.0, 10, 40);
    workjexi10.INOHFS(1) = 2;
    workjexd8.XFREQHFS(1) = -0.5 * shift_widths * doppler_width();
    workjexd8.XFREQHFS(2) = 0.5 * shift_widths * doppler_width();
    workjexr8.HFSABUN(1) = workjexr8.HFSABUN(2) = 0.5f;
    radiation_trapping(workjexr1.DENS);
    const Workrad& w = workrad;
    EXPECT_GT(w.NLAUNCHED(2, 1), 0);
    EXPECT_GT(w.NLAUNCHED(3, 1), 0);
    EXPECT_EQ(w.TRAPFACTOR(2, 1), 0.0) << "the first component reports nothing";
    return w.TRAPFACTOR(3, 1);
  };
  const double half = single_line_trap_factor(50.0), whole = single_line_trap_factor(100.0);
  const double apart = components(100.0), together = components(0.0);
  std::printf("trap factors: single k0R 50 %.1f, 100 %.1f; components apart %.1f, together %.1f\n", half, whole,
              apart, together);
  // Each estimate scatters by some 3 % with the seed; a depth not halved
  // would give twice the factor.
  EXPECT_NEAR(apart / half, 1.0, 0.15);
  EXPECT_NEAR(together / whole, 1.0, 0.15);
}

// Averaging over iterations (IRAD_AVE 2): two calls, on iterations 2 and 3,
// follow the same photons as without averaging (the seeded streams go on;
// the mechanism's rate steers no history), so the rate written after the
// second call is the mean of the two calls' own rates, and the
// photo-electron tallies hold both calls' sums, NRADAVE counting them.
// Before iteration IRAD_AVE each call stands alone.
TEST_F(CylinderFixture, RatesAndTalliesAveragedFromIRAD_AVE) {
  struct Calls {
    double rate[2];
    double sources;
    int nradave;
  };
  // Calls on iterations 2, 3, ... up to `calls` of a run averaging from
  // iteration irad_ave.
  const auto run = [&](int irad_ave, int calls) {
    reset_all_state();
    build(100.0, 2, 8);
    workjexi2.ITERATIONS = 5;
    workjexi10.IRAD_AVE = irad_ave;
    workjexi2.IPHOTO_GAMMA = 1;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        workkin2.GAMSECP(i, j) = 0.1f;
        workjexr2.AREARM(i, j) = workjexr2.AREARP(i, j) = workjexr2.AREAZ(i, j) = 2.0f;
      }
    Calls c{};
    for (int call = 0; call < calls; ++call) {
      workjexi2.ITER = 2 + call;
      radiation_trapping(workjexr1.DENS);
      c.rate[call] = workjexd1.RATEA(1);
    }
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) c.sources += workradwall.PHOTOEMFLUX(i, j);
    c.nradave = workradwall.NRADAVE;
    return c;
  };
  const Calls single = run(0, 2), first = run(0, 1);
  EXPECT_EQ(first.rate[0], single.rate[0]) << "the histories are reproducible";
  EXPECT_NE(single.rate[0], single.rate[1]) << "the two calls follow different photons";
  EXPECT_EQ(single.nradave, 1);
  EXPECT_GT(first.sources, 0.0);
  const Calls averaged = run(2, 2);
  EXPECT_EQ(averaged.rate[0], single.rate[0]);
  EXPECT_NEAR(averaged.rate[1], 0.5 * (single.rate[0] + single.rate[1]), 1e-12 * single.rate[1]);
  EXPECT_EQ(averaged.nradave, 2);
  EXPECT_NEAR(averaged.sources, first.sources + single.sources, 1e-5 * averaged.sources);
  // Averaging from a later iteration: both calls stand alone.
  const Calls later = run(4, 2);
  EXPECT_EQ(later.rate[1], single.rate[1]);
  EXPECT_EQ(later.nradave, 1);
  // A restarted run averaging from iteration 2 goes on with the sums and
  // counts its restart file held (INUMRRCAVE0 set): its first call adds its
  // own rate to them.
  reset_all_state();
  build(100.0, 2, 8);
  workjexi2.ITERATIONS = 5;
  workjexi10.IRAD_AVE = 2;
  workjexi2.ITER = 2;
  workrad.RRC_AVE(1) = 3.0 * single.rate[0] * 0.5;
  workrad.INUMRRCAVE(1) = 3;
  workrad.INUMRRCAVE0 = 1;
  radiation_trapping(workjexr1.DENS);
  EXPECT_NEAR(workjexd1.RATEA(1), (1.5 * single.rate[0] + single.rate[0]) / 4.0, 1e-12 * single.rate[0]);
}

// The photon species of a transition: a mechanism name with a trailing
// lower-case "g" matches CHVTRANS; its density is the photons' track length.
TEST_F(CylinderFixture, PhotonSpeciesDensity) {
  build(100.0, 1, 2);
  workjexi4.ISNUM = 3;
  workjexc1.SPNAME(3) = "HV1048g";
  workjexc8.CHVTRANS(1) = "HV1048";
  radiation_trapping(workjexr1.DENS);
  EXPECT_EQ(workrad.IPHOTKIN(1), 3);
  double total = 0.0;
  for (int j = 2; j <= workjexi1.IZBINS - 1; ++j)
    for (int i = 1; i <= workjexi1.IRBINS - 1; ++i) {
      EXPECT_EQ(static_cast<double>(workjexr1.DENS(i, j, 3)), static_cast<double>(static_cast<float>(workchemd3.DEN(i, j, 3))));
      const double expected = workradtrap.RADTRAP(i, j, 1) / (workjexr2.VOLC(i, j) * 1e20);
      EXPECT_NEAR(workchemd3.DEN(i, j, 3), expected, 1e-12 * expected);
      total += workchemd3.DEN(i, j, 3);
    }
  EXPECT_GT(total, 0.0);
}

// Two isotopes sharing the ground-state density half and half (species AR,
// AR* and AR2, AR2*, one radiative decay each). Lines a hundred Doppler
// widths apart trap independently: each as one line of half the depth
// (k0R 50), which the single line at that depth gives in the same cylinder
// and Holstein's factor confirms. Coincident lines absorb each other's
// photons: each traps as one line of the whole depth (k0R 100). Runs in the
// full-size builds only (about 30 s in the checked build).
TEST_F(CylinderFixture, IsotopeLinesTrapApartOrTogether) {
  if (IMAXISODIM < 2) GTEST_SKIP() << "this build holds one isotope per transition";
  const auto two_isotopes = [&](double shift_widths) {
    reset_all_state();
    build(100.0, 10, 40);
    workjexi4.ISNUM = 4;
    workjexc1.SPNAME(3) = "AR2";
    workjexc1.SPNAME(4) = "AR2*";
    workjexr6.SPMASS(3) = workjexr6.SPMASS(4) = 39.95f;
    workjexi2.IRNUM = 2;
    Workjexi1& i1 = workjexi1;
    i1.NRXREAC(2) = 1;
    i1.NRXPEND(2) = 6;
    i1.IRXSPEC(1, 2) = 4;
    i1.IRXSPEC(6, 2) = 3;
    workjexd1.RATEA(2) = 1.0 / kLifetime;
    workjexi10.INOISOTOPES(1) = 2;
    workjexi10.INOHFS(2) = 1;
    workjexc8.CUP(2) = "AR2*";
    workjexc8.CLO(2) = "AR2";
    workjexd8.XTNATURAL(2) = kLifetime;
    workjexd8.G2G1_RAD(2) = 1.0;
    workjexd8.XFREQSHIFT(2) = shift_widths * doppler_width();
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i)
        for (int s = 1; s <= 2; ++s) {
          workjexr1.DENS(i, j, s) *= 0.5f;
          workjexr1.DENS(i, j, s + 2) = workjexr1.DENS(i, j, s);
          workcfgas.TSPEC(i, j, s + 2) = kTemperature;
        }
    radiation_trapping(workjexr1.DENS);
    EXPECT_GT(workrad.NLAUNCHED(2, 1), 0);
    return std::pair{workrad.TRAPFACTOR(1, 1), workrad.TRAPFACTOR(2, 1)};
  };
  const double half = single_line_trap_factor(50.0), whole = single_line_trap_factor(100.0);
  EXPECT_NEAR(half / holstein_trap_factor(50.0), 1.0, 0.15);
  const auto [apart1, apart2] = two_isotopes(100.0);
  const auto [together1, together2] = two_isotopes(0.0);
  std::printf("trap factors: single k0R 50 %.1f, 100 %.1f; apart %.1f %.1f; together %.1f %.1f\n", half, whole,
              apart1, apart2, together1, together2);
  // The two lines' mean against the single line: each estimate scatters by
  // some 3 % with the seed (about 5,000 photons a line); lines that did not
  // halve the depth would give twice the factor.
  EXPECT_NEAR(0.5 * (apart1 + apart2) / half, 1.0, 0.15);
  EXPECT_NEAR(0.5 * (together1 + together2) / whole, 1.0, 0.15);
}

// A line whose upper level decays by no reaction of the mechanism stops the
// run with status 1, naming the levels.
TEST_F(CylinderFixture, MissingRadiativeReactionStops) {
  build(100.0, 1, 1);
  workjexc8.CLO(1) = "AR^";
  workjexi4.ISNUM = 3;
  workjexc1.SPNAME(3) = "AR^";
  try {
    radiation_trapping(workjexr1.DENS);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  const std::string text = report();
  EXPECT_NE(text.find("\n ***** ERROR *****\n     In Radiation Transport Module for Transition =   1, Isotope=  1,\n"
                        "     did not find reaction for CUP=AR*       , CLOW=AR^       .\n"),
            std::string::npos)
      << text;
}

}  // namespace trapping_cases
}  // namespace duvo
