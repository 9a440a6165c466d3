// The neutral continuity update: diffusion in a closed box, steady diffusion
// against a partially absorbing wall, surface returns, the plasma mask, the
// inventory regulator of the pumped flow model and thread independence.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>
#include <vector>

#include "cf/neutral_transport.h"
#include "kin_fixture.h"
#include "neutral_fixture.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkinrates.h"
#include "workservices.h"

namespace duvo {
namespace {

class Nupdate : public test::OneThreadTest {};

// A 6 x 5 plasma box inside a wall of material W, a few transported species
// with diffusion coefficient D everywhere.
void box(float D) {
  test::neutral_zone({"WWWWWWWW", "W......W", "W......W", "W......W", "W......W", "W......W", "WWWWWWWW"}, "W");
  for (int k = 1; k <= ISPECDIM; ++k)
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i) workchemr1.DIFR(i, j, k) = workchemr1.DIFZ(i, j, k) = D;
  workjexr5.XMULTDTN = 1.0f;
}

// Reflecting walls (no sticking, no returns): the particles of every species
// stay in the box and spread to a uniform density.
TEST_F(Nupdate, ClosedBoxConservesParticlesAndEvensOut) {
  box(0.5f);
  test::neutral_species(1, 0, 1);
  for (int j = 2; j <= 6; ++j)
    for (int i = 2; i <= 7; ++i) workchemd3.DEN(i, j, 1) = 1.0e12 * (1.0 + (i * 7 + j * 3) % 5);
  const double before = test::inventory(1);
  workkind3.DTNEUT = 0.4;  // below the explicit limit dz^2 / (4 D)
  for (int step = 0; step < 400; ++step) nupdate();
  EXPECT_NEAR(test::inventory(1) / before, 1.0, 1e-13);
  const double mean = before / 30.0;
  for (int j = 2; j <= 6; ++j)
    for (int i = 2; i <= 7; ++i) EXPECT_NEAR(workchemd3.DEN(i, j, 1) / mean, 1.0, 1e-6) << i << "," << j;
  EXPECT_EQ(workchemd3.DEN(1, 3, 1), 0.0);  // wall nodes stay empty
}

// Steady diffusion of a neutral made uniformly at rate S0 between two walls
// with sticking coefficient s. The wall face carries s times the diffusion
// flux toward the wall node (density 0), a mixed boundary condition
// -D dn/dz = h n at the last gas node with h = s D / dz, the form of
// P. J. Chantry, J. Appl. Phys. 62, 1141 (1987). Closed form: a parabola
// n(z) = n_w + S0 (a^2 - z^2) / (2 D), z from the centre, a the distance of
// the last gas node, and the balance of the source with the two wall fluxes
// n_w = S0 N dz / (2 h). The three-point Laplacian is exact on a parabola.
TEST_F(Nupdate, SteadyProfileAgainstPartiallyAbsorbingWalls) {
  for (const float s : {1.0f, 0.3f, 0.1f}) {
    SCOPED_TRACE("s = " + std::to_string(s));
    constexpr int N = 12;  // gas nodes 2..13, wall nodes 1 and 14
    // Gas column i = 2, absorbing rows above and below, reflecting columns
    // beside it.
    std::vector<std::string> rows(N + 2, "R.R");
    rows.front() = rows.back() = "WWW";
    test::neutral_zone(rows, "WR");
    test::neutral_species(1, 0, 1);
    workjexr6.STICK(1, 1) = s;
    const float D = 2.0f;
    const double S0 = 1.0e14;
    for (int j = 1; j <= N + 2; ++j)
      for (int i = 1; i <= 3; ++i) {
        workchemr1.DIFR(i, j, 1) = workchemr1.DIFZ(i, j, 1) = D;
        workkinrates.SRC(i, j, 1) = S0;
      }
    workjexr5.XMULTDTN = 1.0f;
    workkind3.DTNEUT = 0.2;
    for (int step = 0; step < 8000; ++step) nupdate();
    const double h = s * D / 1.0;
    const double nw = S0 * N * 1.0 / (2.0 * h);
    const double a = 0.5 * (N - 1);
    for (int j = 2; j <= N + 1; ++j) {
      const double z = j - 0.5 * (N + 3);
      const double expected = nw + S0 * (a * a - z * z) / (2.0 * D);
      EXPECT_NEAR(workchemd3.DEN(2, j, 1) / expected, 1.0, 1e-9) << j;
    }
  }
}

// Returns: a fraction of the full incident flux of a species leaves the wall
// as another transported neutral; entries that name the incident species, an
// ion, a fixed species, or carry fraction 0, do nothing; a species that is not
// transported returns nothing whatever its stored fluxes hold.
TEST_F(Nupdate, SurfaceReturns) {
  struct Case {
    const char* name;
    int incident, product;
    float fraction;
    bool returns;
  };
  // Species: 1 transported neutral (sticks), 2 transported neutral, 3 ion,
  // 4 fixed neutral, 5 fixed neutral carrying stale fluxes.
  for (const Case c : {Case{"neutral to neutral", 1, 2, 1.0f, true}, Case{"half of it", 1, 2, 0.5f, true},
                       Case{"to itself", 1, 1, 1.0f, false}, Case{"to an ion", 1, 3, 1.0f, false},
                       Case{"to a fixed species", 1, 4, 1.0f, false}, Case{"fraction 0", 1, 2, 0.0f, false},
                       Case{"from a fixed species", 5, 2, 1.0f, false}}) {
    SCOPED_TRACE(c.name);
    box(0.5f);
    test::neutral_species(1, 0, 1);
    test::neutral_species(2, 0, 1);
    test::neutral_species(3, 1, 1);
    test::neutral_species(4, 0, 0);
    test::neutral_species(5, 0, 0);
    workjexr6.STICK(1, 1) = 0.4f;
    workjexi5.NRETURN(c.incident, 1) = 1;
    workjexi4.IRETURN(c.incident, 1, 1) = c.product;
    workjexr6.FRACRET(c.incident, 1, 1) = c.fraction;
    for (int j = 2; j <= 6; ++j)
      for (int i = 2; i <= 7; ++i) {
        workchemd3.DEN(i, j, 1) = 1.0e12 * (1 + i % 3);
        workchemd3.DEN(i, j, 4) = workchemd3.DEN(i, j, 5) = 3.0e12;
      }
    for (int j = 0; j <= 8; ++j)
      for (int i = 0; i <= 9; ++i) workfluidcircuit.FLUXR(i, j, 5) = workfluidcircuit.FLUXZ(i, j, 5) = -1.0e15;
    const double total0 = test::inventory(1);
    workkind3.DTNEUT = 0.4;
    for (int step = 0; step < 50; ++step) nupdate();
    const double lost = total0 - test::inventory(1);
    EXPECT_GT(lost, 0.0);  // species 1 sticks
    const double gained = test::inventory(2);
    if (c.returns)
      EXPECT_NEAR(gained / lost, static_cast<double>(c.fraction) / static_cast<double>(0.4f), 1e-12);  // the full incident flux, not the stuck part
    else
      EXPECT_EQ(gained, 0.0);
    EXPECT_EQ(test::inventory(4), 30 * 3.0e12);  // a fixed species keeps its density
    EXPECT_EQ(test::inventory(5), 30 * 3.0e12);
    EXPECT_EQ(test::inventory(3), 0.0);
    zero_state_blocks();
  }
}

// Nodes outside the plasma hold no neutral density, whatever the sources.
TEST_F(Nupdate, SolidNodesAreEmptied) {
  box(0.5f);
  test::neutral_species(1, 0, 1);
  for (int j = 0; j <= 8; ++j)
    for (int i = 0; i <= 9; ++i) {
      workchemd3.DEN(i, j, 1) = 1.0e10;
      workkinrates.SRC(i, j, 1) = 1.0e12;
    }
  workkind3.DTNEUT = 0.1;
  nupdate();
  EXPECT_EQ(workchemd3.DEN(1, 1, 1), 0.0);
  EXPECT_EQ(workchemd3.DEN(8, 4, 1), 0.0);
  EXPECT_GT(workchemd3.DEN(4, 4, 1), 1.0e10);
}

// The pumping time constant asked for by the regulated flow model.
TEST(PumpRegulation, RequestedTimeConstant) {
  struct Case {
    double inventory, target, dt, expected;
  };
  for (const Case c : {Case{1.0e18, 1.0e18, 1e-5, 0.005}, Case{1.000009e18, 1.0e18, 1e-5, 0.005},
                       Case{1.01e18, 1.0e18, 1e-5, static_cast<double>(0.1f) * 1e-5 * 1.01e18 / 0.01e18},
                       Case{2.0e18, 1.0e18, 1e-5, 5.0e-6}, Case{1.5e18, 1.0e18, 1e-3, 3.0e-4}}) {
    EXPECT_NEAR(requested_pump_time(c.inventory, c.target, c.dt), c.expected, 1e-6 * c.expected)
        << c.inventory << " " << c.dt;
  }
}

// With IFLOW = 2 every step measures the inventory (charged and fixed species
// included, electrons not) and moves the pumping time constant a fifth of the
// way to the request; with IFLOW = 0 neither the flow terms nor the inventory.
TEST_F(Nupdate, InventoryRegulatorOfThePumpedModel) {
  box(0.5f);
  test::neutral_species(1, 0, 1);
  test::neutral_species(2, 1, 1);
  test::neutral_species(3, -1, 1);
  workservicesi1.IESPEC = 3;
  for (int j = 2; j <= 6; ++j)
    for (int i = 2; i <= 7; ++i) workchemd3.DEN(i, j, 1) = workchemd3.DEN(i, j, 2) = workchemd3.DEN(i, j, 3) = 1.0e12;
  workkind3.DTNEUT = 1e-3;
  workkind2.TAU = 0.01;
  workkind2.GASTARG = 20.0e12;
  workjexi4.IFLOW = 0;
  clear_call_trace();
  nupdate();
  EXPECT_EQ(call_trace(), std::vector<std::string>{"nupdate"}) << "no flow call";
  EXPECT_EQ(workkind2.GASINV, 0.0);
  EXPECT_EQ(workkind2.TAU, 0.01);

  workjexi4.IFLOW = 2;
  workjexr5.XMULTDTN = 7.0f;  // scales the density step, not the regulator
  clear_call_trace();
  nupdate();
  EXPECT_EQ(call_trace(), (std::vector<std::string>{"nupdate", "flow"}));
  // The flow model first pumps 7 x 1 ms / 10 ms of the neutral gas away (no
  // feed: the injection time constant is not set); the ions stay.
  const double inventory = 30.0e12 * (1.0 - 7.0e-3 / 0.01) + 30.0e12;
  EXPECT_NEAR(workkind2.GASINV / inventory, 1.0, 1e-12);
  const double request = static_cast<double>(0.1f) * 1e-3 * inventory / (inventory - 20.0e12);
  EXPECT_NEAR(workkind3.TAUPUMPNEW / request, 1.0, 1e-12);
  EXPECT_NEAR(workkind2.TAU, static_cast<double>(0.8f) * 0.01 + static_cast<double>(0.2f) * request, 1e-15);
}

// The densities do not depend on the number of threads.
TEST_F(Nupdate, SameResultWithOneAndManyThreads) {
  const auto run = [](int threads) {
    box(0.3f);
    for (int k = 1; k <= 6; ++k) test::neutral_species(k, k == 6 ? 1 : 0, 1, 10.0f * k);
    for (int k = 1; k <= 6; ++k) workjexr6.STICK(k, 1) = 0.1f * k;
    workjexi5.NRETURN(6, 1) = 1;
    workjexi4.IRETURN(6, 1, 1) = 2;
    workjexr6.FRACRET(6, 1, 1) = 1.0f;
    for (int k = 1; k <= 6; ++k)
      for (int j = 2; j <= 6; ++j)
        for (int i = 2; i <= 7; ++i) workchemd3.DEN(i, j, k) = 1.0e11 * (k + i * j % 7);
    workkind3.DTNEUT = 0.5;
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    for (int step = 0; step < 20; ++step) nupdate();
    omp_set_num_threads(saved);
    std::vector<double> out;
    for (int k = 1; k <= 6; ++k)
      for (int j = 1; j <= 7; ++j)
        for (int i = 1; i <= 8; ++i) out.push_back(workchemd3.DEN(i, j, k));
    zero_state_blocks();
    return out;
  };
  EXPECT_EQ(run(1), run(8));
}

// The global feed and pump model of a run (IFLOW = 2, 100 sccm of argon into
// the small chamber at 10 mTorr and 300 K): its first fluid call sets the
// injection time constant to the gas residence time and the regulated
// inventory to the chamber's gas, and the neutral update then refills an
// emptied chamber at the set inventory per residence time. The figures come
// from the ideal gas: the residence time is the chamber's gas counted at
// 0 degrees C over the feed of 1 atm cm^3/min at 300 K per sccm (the
// conversion the flow set-up uses), p V / (k T) the inventory.
TEST(GlobalFlowModel, ResidenceTimeOfTheRunRefillsTheChamber) {
  test::ScratchDir dir;
  test::Deck d = test::kinetics_deck();
  d.species = {test::species_record("AR", "1.0", {{"1.0", "Z"}}), test::species_record("AR^", "1.0E-6"),
               test::species_record("E", "1.0E-6"), "*"};
  d.groups["DATAIN_MODULES"] = "IVOK = 0, IKINETICS = 1, ITERATIONS = 1";
  d.groups["DATAIN_MODELS"] = "IFLOW = 2";
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 2, CMETAL = 'Z', 'S', SCCM = 100.0, COUTLET = 'F'";
  d.groups["DATAIN_KIN"] = "DTPOS = 1.0E-9";
  test::start_up(d);
  if (::testing::Test::HasFatalFailure()) return;

  constexpr double kB = 1.380649e-23, atm = 101325.0, torr = 133.322368, sccm = 100.0;
  constexpr double p = 0.01 * torr, T = 300.0;
  const Workjexi1& i1 = workjexi1;
  double V = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) V += static_cast<double>(workjexr2.VOLC(i, j)) * i1.IPLASMA(i, j);
  const double standard_gas = (p / torr / 760.0) * atm / (kB * 273.15) * 1e-6 * V;
  const double feed = sccm * atm * 1e-6 / (kB * 300.0) / 60.0;
  const double tau = standard_gas / feed;
  const double inventory = p / (kB * T) * 1e-6 * V;
  EXPECT_NEAR(workkind2.TAUIN / tau, 1.0, 0.01);
  EXPECT_NEAR(workkind2.GASTARG / inventory, 1.0, 0.005);

  // The chamber emptied of argon, no reactions: one neutral step of a
  // thousandth of the residence time brings a thousandth of the inventory.
  for (int j = 0; j <= i1.IZBINS + 1; ++j)
    for (int i = 0; i <= i1.IRBINS + 1; ++i) {
      workchemd3.DEN(i, j, 1) = 0.0;
      workkinrates.SRC(i, j, 1) = 0.0;
    }
  workjexr5.XMULTDTN = 1.0f;
  workkind3.DTNEUT = 1.0e-3 * tau;
  nupdate();
  double refilled = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) refilled += static_cast<double>(workjexr2.VOLC(i, j)) * workchemd3.DEN(i, j, 1);
  EXPECT_NEAR(refilled / (1.0e-3 * inventory), 1.0, 0.015);
}

}  // namespace
}  // namespace duvo
