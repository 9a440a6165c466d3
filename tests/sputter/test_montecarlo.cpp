// The sputtered-atom Monte Carlo: launch laws, thermalisation by collisions,
// every atom ending once, the face rates, the in-flight reaction lists and
// the hand-over of the end-point distributions to the chemistry, the wafer
// and the surface kinetics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "chem/sputter_face_rates.h"
#include "rates/random_streams.h"
#include "sputter/sputter.h"
#include "sputter_box.h"
#include "state_registry.h"
#include "test_support.h"
#include "work_ran3.h"
#include "workcf.h"
#include "workchemsputter.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workservices.h"
#include "worksf.h"
#include "worksputter.h"

namespace duvo {
namespace {

// Cumulative probabilities of the Thompson law and of its form cut at EMAX.
double thompson_cdf(double E, double US) { return std::pow(E / (E + US), 2); }

TEST(SputterLaunch, EnergiesFollowTheThompsonLawAndItsCutForm) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int n = 20000;
  const double US = 3.49, EMAX = 60.0;
  std::vector<double> full(n), cut(n);
  for (int k = 0; k < n; ++k) {
    full[k] = thompson_energy(US, u(gen));
    cut[k] = thompson_cut_energy(US, EMAX, u(gen));
  }
  std::sort(full.begin(), full.end());
  std::sort(cut.begin(), cut.end());
  // Kolmogorov-Smirnov distance against the laws, 0.1 % level: 1.95 / sqrt(n).
  double dfull = 0.0, dcut = 0.0;
  for (int k = 0; k < n; ++k) {
    const double emp = (k + 0.5) / n;
    dfull = std::max(dfull, std::abs(emp - thompson_cdf(full[k], US)));
    dcut = std::max(dcut, std::abs(emp - thompson_cdf(cut[k], US) / thompson_cdf(EMAX, US)));
  }
  EXPECT_LT(dfull, 1.95 / std::sqrt(n));
  EXPECT_LT(dcut, 1.95 / std::sqrt(n));
  EXPECT_LE(cut.back(), EMAX);
  // The most probable energy of the law is U_s / 2.
  EXPECT_NEAR(thompson_energy(US, 0.25), US, 1e-12);  // F(U_s) = 1/4
}

// The small sputtering chamber (sputter_box.h) of 12 x 12 cells.
class SputterChamber : public ::testing::Test {
 protected:
  static constexpr int N = 12;
  void SetUp() override { test::sputter_box(N); }
  void TearDown() override { reset_all_state(); }
  // The run's scratch files (the species table) stay in a folder of the test.
  test::ScratchDir dir_;

  static void bottom_face(int K, int i, double phi) { test::sputter_bottom_face(K, i, phi); }
  static void gas(double n, float sigma) { test::sputter_gas(N, n, sigma); }
  static double deposit_sum(int K) {
    double sum = 0.0;
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) sum += static_cast<double>(worksputter.SPUTDEP(i, j, K, 1)) * workjexr2.VOLC(i, j);
    return sum;
  }
};

// Face rates: the ion flux into the wall times area and yield, raised by half
// the reaction lengths of the gas one cell deep; none from a flux leaving the
// wall; SPUTNORM scales the sum to SPUTNORM T / (T + 1).
TEST_F(SputterChamber, FaceRatesFromTheIonFluxes) {
  if (ISPUTLOCSDIM < 3) GTEST_SKIP() << "the sputter arrays hold one face in this build";
  bottom_face(1, 4, 3.0e15);
  bottom_face(2, 8, 1.0e15);
  spfluxsub();
  EXPECT_FLOAT_EQ(workchemsputter.SPUTFLUX(1, 1), 2.0f * 3.0e15f);
  EXPECT_FLOAT_EQ(workchemsputter.SPUTFLUX(2, 1), 2.0f * 1.0e15f);
  // Ions flying away from the wall at both end nodes.
  workfluidcircuit.FLUXZ(8, 2, 2) = workfluidcircuit.FLUXZ(9, 2, 2) = 1.0e15;
  spfluxsub();
  EXPECT_EQ(workchemsputter.SPUTFLUX(2, 1), 0.0f);
  // A reacting gas: S = DZ x XSECION x n one node into the plasma.
  worksputter.XSECION(2, 1) = 1.0e-15f;
  gas(4.0e14, 0.0f);
  spfluxsub();
  EXPECT_FLOAT_EQ(workchemsputter.SPUTFLUX(1, 1), 2.0f * 3.0e15f * (1.0f + 0.5f * 0.4f));
  // Normalised total.
  workjexd1.SPUTNORM(1) = 1.0e16;
  bottom_face(2, 8, 1.0e15);
  gas(0.0, 0.0f);
  spfluxsub();
  const double T = 2 * 3.0e15 + 2 * 1.0e15;
  EXPECT_NEAR(workchemsputter.SPUTFLUX(1, 1) + workchemsputter.SPUTFLUX(2, 1), 1.0e16 * T / (T + 1.0), 1e-6 * 1.0e16);
  EXPECT_NEAR(workchemsputter.SPUTFLUX(1, 1) / workchemsputter.SPUTFLUX(2, 1), 3.0, 1e-6);
}

// Equal masses on partners at rest: each collision leaves a uniform fraction
// of the energy, so an atom needs on average 1 + ln(E0 / E_th) collisions to
// fall below the thermal threshold E_th = 2 T_gas of the flight (in the
// flight's 4.75e-9 M v^2 measure, 0.0659 eV at 300 K). Every atom ends once.
TEST_F(SputterChamber, EqualMassAtomsThermaliseAfterOnePlusLnCollisions) {
  gas(1.0e16, 1.0e-14f);  // mean free path 0.01 cm
  valint_sputter();
  Worksputter1& a = worksputter1;
  a.WNEW = 1.0;
  a.TMAX_SPUT = 1.0e30;
  a.DS_SPUT = 0.6;
  worksputter2b.NPARTLOC = 1;
  const double E0 = 10.0, Eth = 600.0 * 5.22e-13 / 4.75e-9;
  const int atoms = 4000;
  const int before = work_ran3i.NDRAWRN(22);
  for (int n = 0; n < atoms; ++n) {
    a.X = 6.5;
    a.Y = 0.0;
    a.Z = 6.5;
    a.VX = a.VY = 0.0;
    a.VZ = 1.39e6 * std::sqrt(E0 / 39.948f);
    a.TFLIGHT = 0.0;
    int ISP = 1;
    sputter_advance(1, 1, 1, 1.0f, ISP);
  }
  const double mean = static_cast<double>(work_ran3i.NDRAWRN(22) - before) / atoms;
  EXPECT_NEAR(mean, 1.0 + std::log(E0 / Eth), 0.12);
  EXPECT_NEAR(deposit_sum(1), atoms, 1e-3 * atoms);
}

// One Monte Carlo run in an empty chamber: every launched atom ends once on
// the walls (each face's end points sum to one atom per cm^3 x cm^3), and the
// chemistry, the wafer and the surface kinetics receive the end points times
// the present face rates.
TEST_F(SputterChamber, EveryAtomEndsOnceAndTheSourcesFollowTheFaceRates) {
  if (ISPUTLOCSDIM < 3) GTEST_SKIP() << "the sputter arrays hold one face in this build";
  bottom_face(1, 4, 3.0e15);
  bottom_face(2, 8, 1.0e15);
  gas(0.0, 0.0f);
  sputter();
  EXPECT_NEAR(deposit_sum(1), 1.0, 1e-5);
  EXPECT_NEAR(deposit_sum(2), 1.0, 1e-5);
  // The fluid step's sources with new ion fluxes: the face rates follow them.
  // (the chemistry refreshes the face rates at each step, then adds).
  bottom_face(1, 4, 6.0e15);
  spfluxsub();
  double total = 0.0;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) total += sputter_node_source(i, j, 1);
  double expected = 0.0;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j)
      expected += workjexi1.IPLASMA(i, j) * (static_cast<double>(worksputter.SPUTDEP(i, j, 1, 1)) * 1.2e16 +
                                             static_cast<double>(worksputter.SPUTDEP(i, j, 2, 1)) * 2.0e15);
  EXPECT_NEAR(total, expected, 1e-5 * expected);
  // The wafer (path rows 1..3 at the top wall nodes) and a surface point.
  workjexi2.IWAFER_FIRST = 1;
  workjexi2.IWAFER_LAST = 3;
  for (int n = 1; n <= 3; ++n) {
    workjexi3.IPFLUXA(n, 1) = 3 + 2 * n;
    workjexi3.IPFLUXA(n, 2) = N;
  }
  workkini2.ISURFACE_ON = 1;
  worksfi1.NPATH_SF = 1;
  worksfi1.IPATH_R(1) = 5;
  worksfi1.IPATH_Z(1) = N;
  sputter_fluxsub();
  for (int n = 1; n <= 3; ++n) {
    const int i = 3 + 2 * n;
    const float dens = worksputter.SPUTDEP(i, N, 1, 1) * workchemsputter.SPUTFLUX(1, 1) +
                       worksputter.SPUTDEP(i, N, 2, 1) * workchemsputter.SPUTFLUX(2, 1);
    EXPECT_FLOAT_EQ(worksputter.SPUTFLUXW(n, 1), 1.0f * dens) << n;
  }
  const float d5 = worksputter.SPUTDEP(5, N, 1, 1) * workchemsputter.SPUTFLUX(1, 1) +
                   worksputter.SPUTDEP(5, N, 2, 1) * workchemsputter.SPUTFLUX(2, 1);
  EXPECT_GT(d5, 0.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(worksfd1.SPUTFLUX_SF(1, 1)), d5);
  EXPECT_EQ(worksputter.SPUTSRC(5, N, 1), 0.0f) << "the volume source is masked to the plasma";
}

// The face of largest flux launches NPARTICLES and every other face at least
// one atom, also with the default NPARTICLES_MIN = 0 (equal fluxes included).
TEST_F(SputterChamber, EveryFaceWithAFluxLaunches) {
  if (ISPUTLOCSDIM < 3) GTEST_SKIP() << "the sputter arrays hold one face in this build";
  bottom_face(1, 4, 1.0e15);
  bottom_face(2, 8, 1.0e15);
  bottom_face(3, 6, 1.0e11);  // far below one per cent of the largest
  gas(0.0, 0.0f);
  sputter();
  for (int K = 1; K <= 3; ++K) EXPECT_NEAR(deposit_sum(K), 1.0, 1e-5) << K;
}

// The timed mode stores the atoms still in flight at the end of the time
// span; a full store keeps ISPUTTER_STACK of them and says so.
TEST_F(SputterChamber, TimedStoreIsCappedWithAWarning) {
  bottom_face(1, 4, 1.0e15);
  gas(1.0e16, 1.0e-14f);
  workjexi2.ISPUTTER_TIMED = 1;
  workjexi2.ISPUTTER_STACK = 5;
  workjexi2.NPARTICLES = 50;
  workjexr5.DTPOS = 1.0e-9f;
  testing::internal::CaptureStdout();
  sputter();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(worksputter2b.NSTACK, 5);
  EXPECT_NE(out.find(" ***** WARNING *****"), std::string::npos) << out;
  // Nearly every one of the 50 atoms is still in flight after 1 ns.
  const std::size_t at = out.find(" inflight atoms =");
  ASSERT_NE(at, std::string::npos) << out;
  const int stored = std::stoi(out.substr(at + 17, 6));
  EXPECT_GE(stored, 45);
  EXPECT_EQ(out.substr(at + 23, 25), " > ISPUTTER_STACK=     5.") << out;
}

// Launch directions: on every face kind the cosine of the angle to the face
// normal follows the cosine law (cos^2 uniform on [0, 1]), the azimuth about
// the normal is uniform, the speed is that of the drawn energy, and the atom
// starts a little inside the gas on the side it flies to. The diagonal faces
// run through (RNODE, ZNODE) along (DR, DZ) (kinds 5, 6) or (DR, -DZ) (7, 8)
// of a cell with DR != DZ, so a swapped pair of cell sides shows.
TEST_F(SputterChamber, LaunchDirectionsFollowTheCosineLawOnEveryFaceKind) {
  Workjexr2& r2 = workjexr2;
  const int LI = 5, LJ = 6;
  r2.DRC(LI) = 1.0f;
  r2.DZC(LJ) = 0.5f;
  const double RF = r2.RNODE(LI), ZF = r2.ZNODE(LJ), DR = 1.0, DZ = 0.5, L = std::sqrt(DR * DR + DZ * DZ);
  const double E = 5.0, v = 1.39e6 * std::sqrt(E / static_cast<double>(39.948f));  // SPMASS is single precision
  Workkini1& k1 = workkini1;
  k1.NSPUTLOC(1) = 1;
  k1.LOCI(1, 1) = LI;
  k1.LOCJ(1, 1) = LJ;
  struct Kind {
    int kind;
    double nx, nz;   // unit normal into the gas (x, z)
    double tx, tz;   // unit vector along the face in the (x, z) plane
  };
  const Kind kinds[] = {
      {1, 1, 0, 0, 1},           {2, -1, 0, 0, 1},          {3, 0, 1, 1, 0},
      {4, 0, -1, 1, 0},          {5, DZ / L, -DR / L, DR / L, DZ / L},
      {6, -DZ / L, DR / L, DR / L, DZ / L}, {7, -DZ / L, -DR / L, DR / L, -DZ / L},
      {8, DZ / L, DR / L, DR / L, -DZ / L},
  };
  const int n = 20000, bins = 10;
  // chi-square 0.1 % points: 9 degrees of freedom 27.88, 7 degrees 24.32.
  for (const Kind& c : kinds) {
    k1.LOCDIR(1, 1) = c.kind;
    std::vector<int> cos_bins(bins, 0), az_bins(8, 0);
    double worst_speed = 0.0, worst_normal_offset = 1.0, worst_plane = 0.0;
    for (int k = 0; k < n; ++k) {
      place_atom(1, 1, E);
      const Worksputter1& a = worksputter1;
      const double speed = std::sqrt(a.VX * a.VX + a.VY * a.VY + a.VZ * a.VZ);
      worst_speed = std::max(worst_speed, std::abs(speed / v - 1.0));
      const double mu = (a.VX * c.nx + a.VZ * c.nz) / speed;
      ASSERT_GE(mu, -1e-12) << "kind " << c.kind;
      ++cos_bins[std::min(bins - 1, static_cast<int>(mu * mu * bins))];
      // Azimuth about the normal: between the in-plane face direction and y.
      const double along = (a.VX * c.tx + a.VZ * c.tz) / speed, across = a.VY / speed;
      const double az = std::atan2(across, along) + M_PI;
      ++az_bins[std::min(7, static_cast<int>(az / (2.0 * M_PI) * 8.0))];
      // Signed distance of the start point from the face line.
      const double off = (a.X - RF) * c.nx + (a.Z - ZF) * c.nz;
      worst_normal_offset = std::min(worst_normal_offset, off);
      worst_plane = std::max(worst_plane, std::abs(a.Y));
    }
    double chi_cos = 0.0, chi_az = 0.0;
    for (int b : cos_bins) chi_cos += std::pow(b - n / bins, 2) / (n / bins);
    for (int b : az_bins) chi_az += std::pow(b - n / 8.0, 2) / (n / 8.0);
    EXPECT_LT(chi_cos, 27.88) << "kind " << c.kind;
    EXPECT_LT(chi_az, 24.32) << "kind " << c.kind;
    EXPECT_LT(worst_speed, 1e-12) << "kind " << c.kind;
    EXPECT_GT(worst_normal_offset, 0.0) << "kind " << c.kind;
    EXPECT_EQ(worst_plane, 0.0) << "kind " << c.kind;  // Cartesian: the atom starts in y = 0
  }
}

// Reflected ions (pair type 2): without heating, or without an energy law,
// the atom leaves with ESPUTTER; with a law, its energy lies between the wall's
// thermal energy and the ion energy and tends to them at the two ends of the
// accommodation (law 1 keeps almost nothing of a slow ion, law 2 almost all
// of it at the lowest energies of its fit).
TEST_F(SputterChamber, ReflectedIonEnergiesOfTheTwoAccommodationLaws) {
  workjexi3.ISPUTTYPE(1) = 2;
  workjexd1.ESPUTTER(1) = 0.7;
  workjexr5.TMAT0 = 600.0f;
  const double tw = 600.0 / 11600.0;
  double E = 0.0;
  for (int heat : {0, 1})
    for (int law : {0, 3}) {
      workkini2.ISPUTHEAT_ON = heat;
      workjexi3.ISPUTERG(1) = law;
      ASSERT_TRUE(launch_energy(1, 1, 2, E));
      EXPECT_EQ(E, 0.7) << heat << " " << law;
    }
  workkini2.ISPUTHEAT_ON = 1;
  for (int law : {1, 2})
    for (double Ei : {1.0, 20.0, 100.0, 300.0}) {
      workjexi3.ISPUTERG(1) = law;
      worksputter.EIONP(2, 1, 1) = static_cast<float>(Ei);
      ASSERT_TRUE(launch_energy(1, 1, 2, E));
      EXPECT_GE(E, tw) << law << " " << Ei;
      EXPECT_LE(E, Ei) << law << " " << Ei;
      if (Ei == 1.0) {
        if (law == 1) {
          EXPECT_NEAR(E, tw, 0.02 * Ei);  // a slow ion accommodates
        } else {
          EXPECT_GT(E, 0.5 * Ei);  // the fit keeps most of it
        }
      }
    }
  // Without an ion the law has nothing to act on.
  workjexi3.ISPUTERG(1) = 1;
  ASSERT_TRUE(launch_energy(1, 1, 0, E));
  EXPECT_EQ(E, 0.7);
}

// In-flight reaction lists: A + e -> A* + e flies on as A*; ionisation and
// attachment remove the atom.
TEST(SputterInFlight, ExcitationFliesOnIonisationAndAttachmentRemove) {
  reset_all_state();
  workjexi4.ISNUM = 5;
  const char* names[] = {"AR", "E", "AR*", "AR^", "AR-"};
  for (int s = 1; s <= 5; ++s) workjexc1.SPNAME(s) = names[s - 1];
  workservicesi1.IESPEC = 2;
  workjexi2.IRNUM = 3;
  Workjexi1& i1 = workjexi1;
  const int prods[3][3] = {{3, 2, 0}, {4, 2, 2}, {5, 0, 0}};
  for (int M = 1; M <= 3; ++M) {
    i1.IRXSPEC(1, M) = 1;
    i1.IRXSPEC(2, M) = 2;
    i1.NRXREAC(M) = 2;
    int last = 5;
    for (int q = 0; q < 3; ++q)
      if (prods[M - 1][q] != 0) i1.IRXSPEC(++last, M) = prods[M - 1][q];
    i1.NRXPEND(M) = last;
  }
  inflightsub();
  const Worksputter& sp = worksputter;
  EXPECT_EQ(sp.NREXC(1), 3);
  EXPECT_EQ(sp.RXPROD(1), 3);
  EXPECT_EQ(sp.RXLOSS(1), 0);
  EXPECT_EQ(sp.RXPROD(2), 4);
  EXPECT_EQ(sp.RXLOSS(2), 1);
  EXPECT_EQ(sp.RXPROD(3), 5);
  EXPECT_EQ(sp.RXLOSS(3), 1);
  EXPECT_EQ(sp.NREXC(3), 0);
  reset_all_state();
}

}  // namespace
}  // namespace duvo
