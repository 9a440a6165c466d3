// Derived plot quantities: the field magnitude at the points from the face
// fields (Pythagoras; a wall point takes the face on its plasma side), the
// photon and beam sources of one species (product count less reactant count
// times the reaction rate), the instantaneous electron-impact sources of a
// small mechanism, the net charge density (e times the charge-weighted
// densities), the electrostatic power density (J.E by hand) and a rate
// rebuilt from its harmonics (an analytic sum of sines).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "cf/potential.h"
#include "output/plot_sources.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexplot.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
void zero_state_blocks();
namespace {

class PlotSources : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    Workjexi2& i2 = workjexi2;
    workjexi1.IRBINS = 4;
    workjexi1.IZBINS = 3;
    i2.IRMIN = 1;
    i2.IRMAX = 4;
    i2.IZMIN = 1;
    i2.IZMAX = 3;
  }
  void TearDown() override { zero_state_blocks(); }
};

// Faces of 3 V/cm radially and 4 V/cm axially give 5 V/cm at every point.
TEST_F(PlotSources, FieldMagnitudeOfUniformFaces) {
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 4; ++i) {
      workkinkept.EFRLAST(i, j) = 3.0;
      workkinkept.EFZLAST(i, j) = 4.0;
      workjexi1.IPLASMA(i, j) = 1;
    }
  calc_eftot();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(workjexplot.EFTOT(i, j), 5.0f) << i << "," << j;
}

// Radial faces 1, 2, 3 between the points of row 2 (axial faces 0): a plasma
// point averages its two faces; a wall point takes the face towards a plasma
// neighbour, the upper one first; the end points take their one face.
TEST_F(PlotSources, FieldMagnitudeAtWallPoints) {
  for (int i = 1; i <= 3; ++i) workkinkept.EFRLAST(i, 2) = static_cast<double>(i);
  struct Case {
    int plasma[4];  // IPLASMA of points 1..4 in row 2
    float at2, at3;  // EFTOT at points 2 and 3
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 1.5f, 2.5f},  // all plasma: averages
      {{0, 0, 1, 0}, 2.0f, 2.5f},  // point 2 a wall with plasma above: its upper face
      {{1, 0, 0, 0}, 1.0f, 2.5f},  // plasma only below point 2: its lower face; point 3 none: the average
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= 4; ++i) workjexi1.IPLASMA(i, 2) = c.plasma[i - 1];
    calc_eftot();
    EXPECT_EQ(workjexplot.EFTOT(1, 2), 1.0f);
    EXPECT_EQ(workjexplot.EFTOT(2, 2), c.at2);
    EXPECT_EQ(workjexplot.EFTOT(3, 2), c.at3);
    EXPECT_EQ(workjexplot.EFTOT(4, 2), 3.0f);
  }
}

// AR + HV -> AR* + AR* (rate 2e-10, densities 1e10 and 1e8): AR loses and
// AR* gains twice the rate; a species outside the photon reactions is not
// found and its slot stays as it was.
TEST_F(PlotSources, PhotonSourceCountsEachSlot) {
  constexpr int AR = 1, HV = 2, ARS = 3, E = 4;
  workjexi2.IRNUM = 2;
  workjexi1.IHVRXN(1) = 1;
  workjexi1.IRXSPEC(1, 1) = AR;
  workjexi1.IRXSPEC(2, 1) = HV;
  workjexi1.IRXSPEC(6, 1) = ARS;
  workjexi1.IRXSPEC(7, 1) = ARS;
  workjexd1.RATEA(1) = 2.0e-10;
  workjexi1.IRXSPEC(1, 2) = E;  // a reaction that is not a photon reaction
  workjexi1.IRXSPEC(6, 2) = E;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      workjexr1.DENS(i, j, AR) = 1.0e10f;
      workjexr1.DENS(i, j, HV) = 1.0e8f;
    }
  const float rate = static_cast<float>(2.0e-10 * 1.0e10 * 1.0e8);
  int found = 0;
  calcshv(AR, found);
  EXPECT_EQ(found, 1);
  EXPECT_FLOAT_EQ(workjexplot.SPSOURCE(2, 2, 0), -rate);
  calcshv(ARS, found);
  EXPECT_EQ(found, 1);
  EXPECT_FLOAT_EQ(workjexplot.SPSOURCE(4, 3, 0), 2.0f * rate);
  workjexplot.SPSOURCE(1, 1, 0) = 7.0f;
  calcshv(E, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(workjexplot.SPSOURCE(1, 1, 0), 7.0f);
}

// The beam source counts only the zero-rate reactions, at plasma points.
TEST_F(PlotSources, BeamSourceAtPlasmaPoints) {
  constexpr int AR = 1, ARP = 2, E = 3;
  workjexi2.IRNUM = 2;
  workjexi1.IRXSPEC(1, 1) = E;  // E + AR -> AR^ + E + E, from the beam
  workjexi1.IRXSPEC(2, 1) = AR;
  workjexi1.IRXSPEC(6, 1) = ARP;
  workjexi1.IRXSPEC(7, 1) = E;
  workjexi1.IRXSPEC(8, 1) = E;
  workjexi1.IRXSPEC(1, 2) = ARP;  // a reaction with its own rate: no beam part
  workjexi1.IRXSPEC(6, 2) = AR;
  workjexd1.RATEA(2) = 1.0e-9;
  for (int l = 1; l <= 2; ++l) vok_cell_results.EBRATE(2, 2, l) = 5.0e12f;
  vok_cell_results.EBRATE(3, 2, 1) = 5.0e12f;
  workjexi1.IPLASMA(2, 2) = 1;  // (3, 2) is not a plasma point
  calcseb(E);
  EXPECT_EQ(workjexplot.SPSOURCE(2, 2, 0), 5.0e12f);  // two electrons out, one in
  EXPECT_EQ(workjexplot.SPSOURCE(3, 2, 0), 0.0f);
  calcseb(AR);
  EXPECT_EQ(workjexplot.SPSOURCE(2, 2, 0), -5.0e12f);
}

// E + AR -> AR^ + E + E and E + AR -> AR* + E at volume rates R1 and R2
// (rate coefficient times both densities, by hand), and the Penning
// ionisation AR* + AR* -> AR^ + AR + E, which has no electron among its
// reactants and stays out: the electrons gain R1, AR loses R1 + R2, AR^
// gains R1 and AR* gains R2. Old values of the slots are overwritten.
TEST_F(PlotSources, InstantaneousSourcesOfAnElectronImpactMechanism) {
  constexpr int E = 1, AR = 2, ARP = 3, ARS = 4;
  workjexi4.ISNUM = 4;
  const char* names[] = {"E", "AR", "AR^", "AR*"};
  for (int k = 1; k <= 4; ++k) workjexc1.SPNAME(k) = names[k - 1];
  workjexi2.IRNUM = 3;
  const int slots[3][6] = {{E, AR, 0, ARP, E, E}, {E, AR, 0, ARS, E, 0}, {ARS, ARS, 0, ARP, AR, E}};
  for (int l = 1; l <= 3; ++l)
    for (int s = 0; s < 6; ++s) workjexi1.IRXSPEC(s < 3 ? s + 1 : s + 3, l) = slots[l - 1][s];
  const double k1 = 2.0e-10, k2 = 5.0e-9, k3 = 1.0e-10;
  const auto ne = [](int i, int j) { return 1.0e10 * i + 3.0e9 * j; };
  const auto nar = [](int i, int j) { return 3.0e14 / (i + j); };
  const double nars = 4.0e11;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      workkinrates.RATE(i, j, 1) = k1 * ne(i, j) * nar(i, j);
      workkinrates.RATE(i, j, 2) = k2 * ne(i, j) * nar(i, j);
      workkinrates.RATE(i, j, 3) = k3 * nars * nars;
      for (int k = 1; k <= 4; ++k) workjexplot.SPSOURCE(i, j, k) = 1.0e20f;
    }
  sefunc_set();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      // Each slot is kept in 32 bits between the reactions' terms.
      const double R1 = k1 * ne(i, j) * nar(i, j), R2 = k2 * ne(i, j) * nar(i, j), tol = 1e-5 * R1;
      EXPECT_NEAR(workjexplot.SPSOURCE(i, j, E), R1, tol) << i << "," << j;
      EXPECT_NEAR(workjexplot.SPSOURCE(i, j, AR), -R1 - R2, tol) << i << "," << j;
      EXPECT_NEAR(workjexplot.SPSOURCE(i, j, ARP), R1, tol) << i << "," << j;
      EXPECT_NEAR(workjexplot.SPSOURCE(i, j, ARS), R2, tol) << i << "," << j;
    }
}

// The charge term the potential solve forms from the densities gives back
// e (n(AR^) + 2 n(AR^^) - n(E)) in C/cm^3.
TEST_F(PlotSources, NetChargeDensityOfTheSpecies) {
  workjexi4.ISNUM = 4;
  const int charge[] = {-1, 0, 1, 2};  // E, AR, AR^, AR^^
  for (int k = 1; k <= 4; ++k) workjexi1.ICHARGE(k) = charge[k - 1];
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      workjexi1.IPLASMA(i, j) = 1;
      workcfloop.IPUMPCELL(i, j) = 1;  // no pump cell
      workchemd3.DEN(i, j, 1) = 1.0e10 + 1.0e8 * i * j;
      workchemd3.DEN(i, j, 2) = 3.0e14;
      workchemd3.DEN(i, j, 3) = 8.0e9;
      workchemd3.DEN(i, j, 4) = 1.0e9 - 2.0e7 * j;
    }
  rhosub();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      const double rho = 1.6e-19 * (8.0e9 + 2.0 * (1.0e9 - 2.0e7 * j) - (1.0e10 + 1.0e8 * i * j));
      EXPECT_NEAR(net_charge_density(i, j), rho, 1e-6 * std::abs(rho)) << i << "," << j;
    }
}

// Electrons drifting against an axial field of 10 V/cm (flux -2e15) and
// spreading radially against a radial field of 4 V/cm (flux -1e14 i at the
// face above point i); ions of flux 1e14 along the axial field. The power
// at a point is the mean over its two faces in each direction of
// q flux x field (at the first column the face above stands for both):
// electrons 1.6e-19 (2e15 x 10 + 1e14 (i - 1/2) x 4), with i - 1/2 read as
// 1 at the first column, ions 1.6e-19 x 1e14 x 10, or x 5 with the ions
// feeling their time-averaged field of 5 V/cm (ITAFI 1). Slice 1 is all
// charged species, slice 2 the electrons; the last row and column, and the
// whole array before the rf cycles are resolved, are 0.
TEST_F(PlotSources, ElectrostaticPowerIsFluxTimesField) {
  constexpr int E = 1, AR = 2, ARP = 3;
  workjexi4.ISNUM = 3;
  workservicesi1.IESPEC = E;
  workjexi1.ICHARGE(E) = -1;
  workjexi1.ICHARGE(ARP) = 1;
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 5; ++i) {
      workpotential.EFZ(i, j) = 10.0;
      workpotential.EFR(i, j) = 4.0;
      workcfcharged.EFZION(i, j) = 5.0;
      workcfcharged.EFRION(i, j) = 4.0;
      workfluidcircuit.FLUXZ(i, j, E) = -2.0e15;
      workfluidcircuit.FLUXR(i, j, E) = -1.0e14 * i;
      workfluidcircuit.FLUXZ(i, j, ARP) = 1.0e14;
      workfluidcircuit.FLUXZ(i, j, AR) = 7.0e16;  // neutral: no power
    }
  struct Case {
    int IRIE, ITER, ITAFI;
    double ion_field;  // 0: no power at all
  };
  const Case cases[] = {{1, 3, 0, 10.0}, {-3, 3, 0, 10.0}, {2, 2, 1, 5.0}, {0, 3, 0, 0.0}, {4, 3, 0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.IRIE);
    workjexi2.IRIE = c.IRIE;
    workjexi2.ITER = c.ITER;
    workjexi4.ITAFI = c.ITAFI;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) workjexplot.PWRINST(i, j, 1) = workjexplot.PWRINST(i, j, 2) = 9.0;
    sefunc_set();
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) {
        const bool inner = c.ion_field > 0.0 && i < 4 && j < 3;
        const double radial = i == 1 ? 1.0 : i - 0.5;
        const double pe = inner ? 1.6e-19 * (2.0e15 * 10.0 + 1.0e14 * radial * 4.0) : 0.0;
        const double pi = inner ? 1.6e-19 * 1.0e14 * c.ion_field : 0.0;
        EXPECT_NEAR(workjexplot.PWRINST(i, j, 2), pe, 1e-6 * pe) << i << "," << j;
        EXPECT_NEAR(workjexplot.PWRINST(i, j, 1), pe + pi, 1e-6 * (pe + pi)) << i << "," << j;
      }
  }
}

// Reaction 5 (process 12) is tallied in harmonic slot 2 with two harmonics of
// mean amplitude |3 + 4i| = 5 and |0.6 - 0.8i| = 1 (half the amplitude of
// each harmonic); slot 1 tallies another process. The rate at
// t = TIMEKIN + TCALL is
//   S0 + 10 cos(phi1 + 2 pi f t - pi) + 2 cos(phi2 + 4 pi f t - pi)
// in the plasma cells; a wall cell keeps S0; then every cell is clipped at
// 0. A reaction that no slot tallies leaves S as it was, negative values
// included.
TEST_F(PlotSources, RateRebuiltFromItsHarmonics) {
  workjexi2.INUMBREACS = 2;
  workjexi2.INHARMONICS = 2;
  workjexi3.IREACNUMB(1) = 3;
  workjexi3.IREACNUMB(2) = 12;
  workjexi1.ISPECNUM(5) = 12;
  workjexi1.ISPECNUM(6) = 4;
  workjexd1.FREQ = 13.56e6;
  workcfgas.TIMEKIN = 2.0e-6;
  workkind3.TCALL = 3.1e-8;
  const double t = 2.0e-6 + 3.1e-8, w = 2.0 * std::numbers::pi * 13.56e6;
  const auto phi = [](int i, int j, int h) { return 1.0f + 0.7f * static_cast<float>(i) - 0.4f * static_cast<float>(j * h); };
  const auto s0 = [](int i, int j) { return 4.0f * static_cast<float>(i - 2) + static_cast<float>(j); };
  auto& A = vok_cell_results.HARMSRC;
  MeshArray<float> S{}, untouched{};
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      workjexi1.IPLASMA(i, j) = (i == 4 || i == 1) && j == 2 ? 0 : 1;
      A(i, j, 2, 1) = {3.0f, 4.0f};
      A(i, j, 2, 2) = {0.6f, -0.8f};
      A(i, j, 1, 1) = A(i, j, 1, 2) = {1.0e3f, 0.0f};  // the other process
      for (int h = 1; h <= 2; ++h) vok_cell_results.HARMPHA(i, j, 2, h) = phi(i, j, h);
      S(i, j) = untouched(i, j) = s0(i, j);
    }
  source_set_harmonic(S, 5);
  int clipped = 0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      double expect = s0(i, j);
      if (workjexi1.IPLASMA(i, j) == 1)
        expect += 2.0 * 5.0 * std::cos(phi(i, j, 1) + w * t - std::numbers::pi) +
                  2.0 * std::cos(phi(i, j, 2) + 2.0 * w * t - std::numbers::pi);
      clipped += expect < 0.0;
      EXPECT_NEAR(S(i, j), std::max(expect, 0.0), 1e-3) << i << "," << j;
    }
  EXPECT_GT(clipped, 1) << "the fixture reaches below zero in a plasma cell and at the wall cell (1, 2)";
  EXPECT_EQ(S(1, 2), 0.0f);
  EXPECT_EQ(S(4, 2), s0(4, 2));
  source_set_harmonic(untouched, 6);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(untouched(i, j), s0(i, j));
}

}  // namespace
}  // namespace duvo
