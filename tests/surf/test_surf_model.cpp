// The set-up of the surface-cell model from the plasma, the flight of its
// particles, and its results against independent physics: site
// conservation, the steady coverage of adsorption and abstraction, sticking
// on a patch of two materials, weight conservation, and exponential free
// paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "jex/wall_returns.h"
#include "surf_fixture.h"
#include "rates/random_streams.h"

namespace duvo::test {
namespace {

using SurfSetup = SurfTest;
using SurfTrack = SurfTest;
using SurfPhysics = SurfTest;

TEST_F(SurfSetup, SeedsStreamsFiftyOneToSeventy) {
  start(surf_dat("ISEEDSURF = 5437", "A#\n", "A > : 0.5 ; #\n"));
  // Each stream continues as a stream freshly seeded with its seed.
  const int streams[] = {51, 52, 53, 70};
  const int seeds[] = {5437, 5544, 5652, 7641};
  for (int k = 0; k < 4; ++k) {
    const float first = rnunf1(streams[k]);
    rnset1(seeds[k], streams[k]);
    EXPECT_EQ(rnunf1(streams[k]), first) << "stream " << streams[k];
  }
}

TEST_F(SurfSetup, InitialCoveragesAreNormalisedPerMaterial) {
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  start(surf_dat("", "AB#\n", "A + sF > sG : 0.1 ; #\n", "A sF            0.3\nA sG            0.2\n"));
  close_unit(kReportUnit);
  const std::string report = read_file("jex.out");
  EXPECT_NE(report.find("  ERROR IN surf.dat, INITIAL SPECIES COVERAGE\n  ON MATERIAL A= 5.000E-01\n"
                        "  ....RENORMALIZING TO 1.0"),
            std::string::npos)
      << report;
  // Material B has no coverage line: bare cells, and nothing to say.
  EXPECT_EQ(report.find("ON MATERIAL B"), std::string::npos) << report;
  const auto& cov = worksurfd1.COVERAGE;
  const int f = surf_species("sF"), g = surf_species("sG");
  EXPECT_NEAR(cov(1, 1, f), 0.6, 1e-6);
  EXPECT_NEAR(cov(1, 1, g), 0.4, 1e-6);
  EXPECT_NEAR(cov(1, 1, 0), 0.0, 1e-6);
  EXPECT_EQ(cov(2, 1, 0), 1.0);
  EXPECT_EQ(cov(2, 1, f), 0.0);
}

// Coverages written to five decimals that sum to 1 but for that rounding:
// renormalised without a notice.
TEST_F(SurfSetup, CoveragesThatSumToOneWithinRoundingTakeNoNotice) {
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  start(surf_dat("", "A#\n", "A + sF > sG : 0.1 ; #\n", "A sF            0.33333\nA sG            0.66666\n"));
  close_unit(kReportUnit);
  const std::string report = read_file("jex.out");
  EXPECT_EQ(report.find("INITIAL SPECIES COVERAGE"), std::string::npos) << report;
  const auto& cov = worksurfd1.COVERAGE;
  const int f = surf_species("sF"), g = surf_species("sG");
  EXPECT_NEAR(cov(1, 1, f), 0.33333 / 0.99999, 1e-6);
  EXPECT_NEAR(cov(1, 1, g), 0.66666 / 0.99999, 1e-6);
  EXPECT_NEAR(cov(1, 1, 0), 0.0, 1e-6);
}

TEST_F(SurfSetup, SamplesThePlasmaBetweenTwoWaferPoints) {
  // Fluxes and densities that grow along the wafer; SRADIUS = 0.8 lies
  // between points 2 (0.5 cm) and 3 (1.0 cm).
  for (int k = 1; k <= 5; ++k) {
    workchemr2.WFLUXAVE(k, kA) = -1.0e15f * static_cast<float>(k);
    workjexr1.DENS(k, 3, kA) = 1.0e13f * static_cast<float>(k);
    workjexr1.DENS(k, 3, kB) = 3.0e13f;
  }
  workchemr1.SIGPAIR(1, kA, kA) = 2.0e-15f;
  workchemr1.SIGPAIR(1, kB, kA) = 4.0e-15f;
  start(surf_dat("SRADIUS = 0.8, FRACELL = 0.02, DISTX = 0.2, ATOMDEN = 2.0E15", "A#\n", "A > AB : 0.5 ; #\n"));
  setup();
  const Worksurfd1& sd = worksurfd1;
  const int a = surf_species("A"), ab = surf_species("AB");
  EXPECT_EQ(worksurfi1.IWAFLO, 2);
  EXPECT_EQ(worksurfi1.IWAFHI, 3);
  // Linear interpolation at 0.8 = 0.5 + 0.6 x 0.5.
  EXPECT_NEAR(sd.FLUXSURF(a), 2.6e15, 2.6e15 * 1e-6);
  const double n_a = 2.6e13;
  EXPECT_NEAR(sd.DENSURF(a), n_a, n_a * 1e-6);
  EXPECT_NEAR(sd.VDRIFT(a), 2.6e15 / (n_a + 100.0), 1e-3);
  // One launch of the only incoming species carries FRACELL of a cell's sites.
  const double sites = 2.0e15 * 0.2 * 0.1;
  EXPECT_NEAR(sd.SITESCELL, sites, sites * 1e-6);
  EXPECT_NEAR(sd.WTSPEC(a), 0.02 * sites, 0.02 * sites * 1e-6);
  // Free path 1 / sum of sigma n over the neutral gas.
  const double lambda = 1.0 / (2.0e-15 * n_a + 4.0e-15 * 3.0e13);
  EXPECT_NEAR(worksurfr1.FREEPATH(a), lambda, lambda * 1e-5);
  // A gas species that is only a product: no launch, no weight, no path.
  EXPECT_EQ(worksurfi1.IGASIN(ab), 0);
  EXPECT_EQ(worksurfi1.NGASIN, 1);
  EXPECT_EQ(sd.WTSPEC(ab), 0.0);
  EXPECT_EQ(worksurfr1.FREEPATH(ab), 0.0f);
  // The tallies start from the floor.
  EXPECT_EQ(sd.WINCIDENT(a), 1.0e-20);
}

// What a start-up check reports: the text of its error, or its stop's
// report; empty when it passes.
std::string failure_of(const std::function<void()>& f) {
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  std::string text;
  try {
    f();
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  } catch (const InputError& e) {
    text = e.what();
  }
  close_all_units();
  return text + read_file("jex.out");
}

TEST_F(SurfSetup, StartUpRefusesWhatWouldGoWrongLater) {
  // A sixth plasma species, so that an incident species can have five
  // possible return species.
  workjexi4.ISNUM = 6;
  workjexc1.SPNAME(6) = "C";
  workjexr6.SPMASS(6) = 12.0f;
  const struct {
    std::string text, expected;
  } cases[] = {
      // the default radius, on the first wafer point: zero flux
      {surf_dat("", "A#\n", "A > : 0.5 ; #\n"), "SRADIUS =  0.000E+00 cm has no wafer point below and above it"},
      {surf_dat("SRADIUS = 2.5", "A#\n", "A > : 0.5 ; #\n"), "SRADIUS =  2.500E+00"},
      {surf_dat("SRADIUS = 1.0", "A#\n", "A > P : 0.5 ; #\n"), "GAS SPECIES, P          NOT FOUND IN DUVO INPUT"},
      // A returns as B, AB, I^, E directly and, through the re-emitted B, as C.
      {surf_dat("SRADIUS = 1.0", "A#\n", "A > B + AB + I^ + E : 0.5 ; #\nB > C : 0.5 ; #\n"),
       "incident species A may return as 5 other gas species, more than the IRETMAXDIM = 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    write_file("surf.dat", c.text);
    const std::string text = failure_of([] { check_surf_startup(); });
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
  // Four return species fit the tables.
  write_file("surf.dat", surf_dat("SRADIUS = 1.0", "A#\n", "A > B + AB + I^ + E : 0.5 ; #\n"));
  EXPECT_EQ(failure_of([] { check_surf_startup(); }), "");
}

// A particle of species i put on top of the stack by hand.
void put_particle(int i, double x, double y, double z, double vx, double vy, double vz, double path) {
  Worksurfi1& si = worksurfi1;
  Worksurfd1& sd = worksurfd1;
  const int n = ++si.NPSTACK;
  si.ISPSTACK(n) = i;
  sd.WTSTACK(n) = 1.0e10;
  const double p[] = {x, y, z, vx, vy, vz};
  for (int c = 1; c <= 6; ++c) sd.PSTACK(c, n) = p[c - 1];
  sd.SPEEDSTACK(n) = std::sqrt(vx * vx + vy * vy + vz * vz);
  sd.PATHSTACK(n) = path;
}

TEST_F(SurfTrack, PathEndingBelowTheSurfaceLandsWhereItCrossesZero) {
  start(surf_dat("SRADIUS = 1.0, DISTX = 0.1, DISTY = 0.1, DISTZ = 0.05", "A#\n", "A > : 0.5 ; #\n"));
  setup();
  const int a = surf_species("A");
  worksurfi1.ISPIN = a;
  // From (0.095, 0.01, 0.02) at 45 degrees in x and -y: the straight path
  // meets z = 0 at x = 0.115, y = -0.01, wrapped to (0.015, 0.09) by the
  // patch's single-precision widths.
  put_particle(a, 0.095, 0.01, 0.02, 1.0e4, -1.0e4, -1.0e4, 1.0);
  move();
  ASSERT_EQ(worksurfi1.ICOLLIDE, 1);
  EXPECT_NEAR(worksurfd1.PSTACK(1, 1), 0.015, 1e-8);
  EXPECT_NEAR(worksurfd1.PSTACK(2, 1), 0.09, 1e-8);
  EXPECT_EQ(worksurfd1.PSTACK(3, 1), 0.0);
  // Upward through the top: returned as itself.
  worksurfi1.NPSTACK = 0;
  put_particle(a, 0.05, 0.05, 0.02, 0.0, 1.0e3, 1.0e4, 1.0);
  move();
  EXPECT_EQ(worksurfi1.NPSTACK, 0);
  EXPECT_EQ(worksurfd1.WRETURN(a, a), 1.0e10);
}

TEST_F(SurfTrack, ChargedParticleKeepsItsVelocityInTheGas) {
  // Dense gas: many collisions on the way; the ion only draws new paths.
  set_plasma({1.0e15, 1.0e15, 0.0, 1.0e15, 1.0e15}, {1.0e17, 1.0e17, 0.0, 1.0e10, 1.0e10}, 1.0e-15f);
  workchemr1.SIGPAIR(1, kA, kIon) = 1.0e-14f;
  start(surf_dat("SRADIUS = 1.0, DISTZ = 0.05", "A#\n", "I^ > : 0.5 ; #\nA > : 0.5 ; #\n"));
  setup();
  const int ion = surf_species("I^"), a = surf_species("A");
  ASSERT_LT(worksurfr1.FREEPATH(ion), 0.05f / 50.0f);
  for (int h = 0; h < 50; ++h) {
    worksurfi1.ISPIN = ion;
    put_particle(ion, 0.05, 0.05, 0.04, 3.0e3, 1.0e3, -2.0e3, worksurfr1.FREEPATH(ion));
    move();
    EXPECT_EQ(worksurfi1.ICOLLIDE, 1);
    EXPECT_EQ(worksurfd1.PSTACK(4, 1), 3.0e3);
    EXPECT_EQ(worksurfd1.PSTACK(5, 1), 1.0e3);
    EXPECT_EQ(worksurfd1.PSTACK(6, 1), -2.0e3);
    worksurfi1.NPSTACK = 0;
  }
  // A neutral in the same gas does change its velocity.
  worksurfi1.ISPIN = a;
  put_particle(a, 0.05, 0.05, 0.04, 3.0e3, 1.0e3, -2.0e3, 1.0e-4);
  move();
  if (worksurfi1.NPSTACK == 1) {
    EXPECT_NE(worksurfd1.PSTACK(4, 1), 3.0e3);
  }
}

TEST_F(SurfTrack, AbsorptionAndImmediateReturn) {
  // PROBSRX 1 without products: only WINCIDENT grows.
  start(surf_dat("SRADIUS = 1.0, NPART = 200", "A#\n", "A > : 1.0 ; #\n"));
  setup();
  run_histories();
  const int a = surf_species("A");
  EXPECT_NEAR(worksurfd1.WINCIDENT(a), 200 * worksurfd1.WTSPEC(a), 1e-9 * worksurfd1.WINCIDENT(a));
  for (int j = 1; j <= worksurfi1.NUMSPECS; ++j) EXPECT_EQ(worksurfd1.WRETURN(j, a), 0.0);
  EXPECT_EQ(worksurfd1.COVERAGE(1, 1, 0), 1.0);
  // A re-emitted product whose first path rises beyond DISTZ (no gas: an
  // infinite path) is returned at the impact, without a flight.
  start(surf_dat("SRADIUS = 1.0", "A#\n", "A > A : 0.75 ; #\n"));
  setup();
  worksurfi1.ISPIN = a;
  put_particle(a, 0.05, 0.05, 0.0, 0.0, 0.0, -1.0e4, 1.0);
  collided();
  EXPECT_EQ(worksurfi1.NPSTACK, 0);
  // (The reacting amount is formed in single precision.)
  EXPECT_NEAR(worksurfd1.WRETURN(a, a), 0.75e10, 0.75e10 * 1e-6);
  EXPECT_NEAR(worksurfrun.WSTUCK, 0.25e10, 0.75e10 * 1e-6);
}

TEST_F(SurfPhysics, StickingOnTwoMaterialsMatchesTheAreaShare) {
  // Half the cells reflect A with probability 0.6, the other half absorb it;
  // without gas every reflected particle leaves. Launch points are uniform
  // and the patch periodic, so impacts are uniform: the return fraction is
  // 0.6 x 1/2 with the binomial spread of the cell choice.
  const int N = 20000;
  start(surf_dat("SRADIUS = 1.0, NPART = " + std::to_string(N), "XY#\nYX#\n", "A > A : 0.6 ; X #\n"));
  surftrack();
  update_stick(wall_return_tables());
  const double sigma = 0.6 * std::sqrt(0.25 / N);
  const float stick = workjexr6.STICK(kA, 3);
  EXPECT_NEAR(stick, 1.0 - 0.3, 3.0 * sigma);
  EXPECT_EQ(workjexr6.STICK(kA, 5), stick);
}

TEST_F(SurfPhysics, AdsorptionAbstractionSteadyCoverage) {
  // A + site -> sA (p_a), B + sA -> AB (p_r): steady coverage
  // p_a G_A / (p_a G_A + p_r G_B), and AB returned per B: p_r theta.
  const double pa = 0.4, pr = 0.8, ga = 2.0e15, gb = 3.0e15;
  set_plasma({ga, gb, 0.0, 1.0e15, 1.0e15}, {1.0e14, 1.0e14, 0.0, 1.0e10, 1.0e10}, 0.0f);
  const std::string row = "AAAA#\n";
  start(surf_dat("SRADIUS = 1.0, NPART = 4000, FRACELL = 0.01", row + row + row + row,
                 "A > sA : 0.4 ; #\nB + sA > AB : 0.8 ; #\n"));
  const int sa = surf_species("sA"), a = surf_species("A"), b = surf_species("B"), ab = surf_species("AB");
  for (int c = 0; c < 5; ++c) surftrack();  // settling
  double theta = 0.0, returned = 0.0;
  const int calls = 50;
  for (int c = 0; c < calls; ++c) {
    surftrack();
    double t = 0.0;
    for (int ix = 1; ix <= 4; ++ix)
      for (int iy = 1; iy <= 4; ++iy) {
        t += worksurfd1.COVERAGE(ix, iy, sa) / 16.0;
        // Sites are conserved: every coverage change moves sites between
        // the uncovered fraction and an adsorbed species.
        double sum = 0.0;
        for (int k = 0; k <= worksurfi1.NUMSPECS; ++k) sum += worksurfd1.COVERAGE(ix, iy, k);
        EXPECT_NEAR(sum, 1.0, 1e-9);
      }
    theta += t / calls;
    returned += worksurfd1.WRETURN(ab, b) / worksurfd1.WINCIDENT(b) / calls;
  }
  const double expected = pa * ga / (pa * ga + pr * gb);
  EXPECT_NEAR(theta, expected, 0.02 * expected);
  EXPECT_NEAR(returned, pr * expected, 0.03 * pr * expected);
  EXPECT_EQ(worksurfd1.WRETURN(a, a), 0.0);
}

TEST_F(SurfPhysics, SitesAndWeightsAreConservedOverManyHistories) {
  // Adsorption, abstraction into a product that is re-emitted, reflection,
  // and collisions in a gas whose free path is about the layer's height.
  set_plasma({1.0e15, 5.0e14, 0.0, 1.0e15, 1.0e15}, {1.0e15, 1.0e15, 0.0, 1.0e10, 1.0e10}, 5.0e-15f);
  start(surf_dat("SRADIUS = 1.0, NPART = 100000, DISTZ = 0.2, ISZMAX = 4", "AB#\nBA#\n",
                 "A > sA : 0.5 ; #\nB + sA > A + (2) B : 0.7 ; #\nA > A : 0.3 ; B #\n"));
  surftrack();
  const int a = surf_species("A"), b = surf_species("B");
  for (int ix = 1; ix <= 2; ++ix)
    for (int iy = 1; iy <= 2; ++iy) {
      double sum = 0.0;
      for (int k = 0; k <= worksurfi1.NUMSPECS; ++k) sum += worksurfd1.COVERAGE(ix, iy, k);
      EXPECT_NEAR(sum, 1.0, 1e-9);
    }
  ASSERT_LT(worksurfr1.FREEPATH(a), 0.2f);
  // Launched = stuck + returned + in flight (none at the end of a call).
  double launched = 0.0, returned = 0.0;
  for (int i : {a, b}) {
    launched += worksurfd1.WINCIDENT(i) - 1.0e-20;
    for (int j = 1; j <= worksurfi1.NUMSPECS; ++j) returned += worksurfd1.WRETURN(j, i);
  }
  EXPECT_EQ(worksurfi1.NPSTACK, 0);
  EXPECT_GT(returned, 0.05 * launched);
  EXPECT_NEAR(launched, worksurfrun.WSTUCK + returned + worksurfrun.WCUT, 1e-9 * launched);
}

TEST_F(SurfPhysics, FreePathsAreExponentialWithTheGasMeanFreePath) {
  set_plasma({1.0e15, 1.0e15, 0.0, 1.0e15, 1.0e15}, {1.0e14, 2.0e14, 0.0, 1.0e10, 1.0e10}, 0.0f);
  workchemr1.SIGPAIR(1, kA, kA) = 3.0e-15f;
  workchemr1.SIGPAIR(1, kB, kA) = 5.0e-15f;
  start(surf_dat("SRADIUS = 1.0", "A#\n", "A > : 0.5 ; #\n"));
  setup();
  const double lambda = 1.0 / (3.0e-15 * 1.0e14 + 5.0e-15 * 2.0e14);
  ASSERT_NEAR(worksurfr1.FREEPATH(surf_species("A")), lambda, 1e-5 * lambda);
  // Ten bins of equal probability of Exp(lambda); chi-square with 9 degrees
  // of freedom below its 0.1 % point.
  const int N = 20000, bins = 10;
  std::vector<int> count(bins, 0);
  for (int n = 0; n < N; ++n) {
    new_particle();
    const double u = 1.0 - std::exp(-worksurfd1.PATHSTACK(1) / lambda);
    ++count[std::min(bins - 1, static_cast<int>(u * bins))];
  }
  double chi2 = 0.0;
  for (int c : count) chi2 += (c - N / bins) * (c - N / bins) / static_cast<double>(N / bins);
  EXPECT_LT(chi2, 27.88);
}

}  // namespace
}  // namespace duvo::test
