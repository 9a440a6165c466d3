// The neutral momentum update: the thermal wall loss against kinetic theory,
// surface returns that keep the particles, a closed column coming to rest at
// uniform pressure, the limiter at the density floor and thread independence.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "call_trace.h"
#include "cf/neutral_transport.h"
#include "neutral_fixture.h"
#include "test_support.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr5.h"
#include "workjexr6.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace nmupdate_cases {

class Nmupdate : public test::OneThreadTest {};

// Partial pressures n T of every species from the densities of the moment
// (the wall nodes included), as the pressure routine gives them.
void ideal_gas_pressure() {
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
      for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) {
        workkinpres.PSPEC(i, j, k) = workchemd3.DEN(i, j, k) * workcfgas.TSPEC(i, j, k);
        workkinpres.PSPECPREV(i, j, k) = workchemd3.DENPREV(i, j, k) * workcfgas.TSPEC(i, j, k);
      }
}

// A Cartesian slab of plasma inside wall material W (every material a wall),
// gas at temperature T, the floor XDENMIN 1e4.
void slab(const std::vector<std::string>& rows, double T) {
  test::neutral_zone(rows, "WR");
  for (int i = 0; i <= IMESHRDIM + 1; ++i) {
    workkin2.RFACP(i) = workkin2.RFACM(i) = 1.0f;
    workkin2.RFFACP(i) = workkin2.RFFACM(i) = 1.0f;
  }
  for (int m = 1; m <= workjexi3.IMATS; ++m) workkini1.IWALLMAT(m) = 1;
  for (int k = 1; k <= ISPECDIM; ++k)
    for (int j = 0; j <= IMESHZDIM; ++j)
      for (int i = 0; i <= IMESHRDIM; ++i) workcfgas.TSPEC(i, j, k) = T;
  workjexd2.XDENMIN = 1.0e4;
  workjexr5.XMULTDTN = 1.0f;
  set_neutral_hooks(ideal_gas_pressure, nullptr);
}

void fill(int k, double n) {
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i)
      workchemd3.DEN(i, j, k) = workchemd3.DENPREV(i, j, k) = n * workjexi1.IPLASMA(i, j);
}

const std::vector<std::string> kBox{"WWWWWWWW", "W......W", "W......W", "W......W", "W......W", "W......W",
                                    "WWWWWWWW"};

// A gas at rest loses to walls of sticking coefficient s the flux s n vbar/4
// per unit wall area, vbar = sqrt(8 k T / (pi m)) the mean thermal speed
// (kinetic theory of gases, e.g. Lieberman & Lichtenberg, Principles of Plasma
// Discharges, eq. 2.4.13). Over a step short enough that the pressure force
// has not yet moved the gas, the loss of the box is that flux times the 22 unit
// wall faces of the 6 x 5 box.
TEST_F(Nmupdate, ThermalWallLossMatchesKineticTheory) {
  for (const float s : {1.0f, 0.25f, 0.0f}) {
    SCOPED_TRACE("s = " + std::to_string(s));
    slab(kBox, 300.0);
    test::neutral_species(1, 0, 1, 40.0f);
    workjexr6.STICK(1, 1) = s;
    const double n0 = 1.0e13;
    fill(1, n0);
    const double before = test::inventory(1);
    workkind3.DTNEUT = 1.0e-9;
    nmupdate();
    const double kB = 1.380649e-16, amu = 1.66053907e-24;
    const double vbar = std::sqrt(8.0 * kB * 300.0 / (std::numbers::pi * 40.0 * amu));
    const double expected = s * n0 * vbar / 4.0 * 22.0 * 1.0e-9;
    const double lost = before - test::inventory(1);
    if (s == 0.0f)
      EXPECT_NEAR(lost / before, 0.0, 1e-15);
    else
      EXPECT_NEAR(lost / expected, 1.0, 5e-3);
  }
}

// Species 1 sticks wholly and every stuck particle comes back as species 2,
// which does not stick: the two inventories together do not change. Entries
// that name a charged, a fixed or the incident species itself, or carry a
// zero fraction, return nothing.
TEST_F(Nmupdate, WallReturnsKeepTheParticles) {
  struct Case {
    const char* what;
    int target;
    float fraction;
    bool returns;
  };
  for (const Case c : {Case{"to a transported neutral", 2, 1.0f, true}, Case{"zero fraction", 2, 0.0f, false},
                       Case{"to an ion", 3, 1.0f, false}, Case{"to a fixed neutral", 4, 1.0f, false},
                       Case{"to itself", 1, 1.0f, false}}) {
    SCOPED_TRACE(c.what);
    slab(kBox, 300.0);
    test::neutral_species(1, 0, 1);
    test::neutral_species(2, 0, 1);
    test::neutral_species(3, 1, 1);
    test::neutral_species(4, 0, 0);
    workjexr6.STICK(1, 1) = 1.0f;
    workjexi5.NRETURN(1, 1) = 1;
    workjexi4.IRETURN(1, 1, 1) = c.target;
    workjexr6.FRACRET(1, 1, 1) = c.fraction;
    fill(1, 1.0e12);
    fill(2, 3.0e12);
    const double a = test::inventory(1), b = test::inventory(2), others = test::inventory(3) + test::inventory(4);
    workkind3.DTNEUT = 1.0e-8;
    nmupdate();
    const double lost = a - test::inventory(1);
    const double gained = test::inventory(2) + test::inventory(3) + test::inventory(4) - b - others;
    ASSERT_GT(lost, 0.0);
    EXPECT_NEAR(gained / lost, c.returns ? 1.0 : 0.0, 1e-3);
  }
}

// A column closed by reflecting walls (no sticking), a density step, and a
// fixed background gas that damps the motion by friction. The update is in
// flux form, so the particles stay; the gas comes to rest at one pressure.
TEST_F(Nmupdate, ClosedColumnComesToRestAtUniformPressure) {
  slab({"WWW", "W.W", "W.W", "W.W", "W.W", "W.W", "W.W", "WWW"}, 300.0);
  test::neutral_species(1, 0, 1, 40.0f);
  test::neutral_species(2, 0, 0, 40.0f);  // background, not transported
  fill(2, 1.0e14);
  workchemr1.CFMOM(1, 1, 2) = 1.2e-8f;  // nu = 1.2e-8 * 1e14 / 40 = 3e4 / s, near critical damping
  for (int j = 2; j <= 7; ++j) workchemd3.DEN(2, j, 1) = workchemd3.DENPREV(2, j, 1) = j <= 4 ? 4.0e12 : 1.0e12;
  const double before = test::inventory(1);
  workkind3.DTNEUT = 2.0e-6;  // well below dz / c = 1 cm / (3e4 cm/s) and 1 / nu
  for (int step = 0; step < 3000; ++step) nmupdate();
  EXPECT_NEAR(test::inventory(1) / before, 1.0, 1e-12);
  const double mean = before / 6.0;
  for (int j = 2; j <= 7; ++j) EXPECT_NEAR(workchemd3.DEN(2, j, 1) / mean, 1.0, 1e-3) << j;
  for (int j = 1; j <= 7; ++j) EXPECT_LT(std::fabs(workfluidcircuit.FLUXZ(2, j, 1)), 1.0e-3 * mean * 3.0e4) << j;
}

// No flux leaves a node whose density is at the floor (equal counts).
TEST_F(Nmupdate, LimiterActsAtTheFloor) {
  slab(kBox, 300.0);
  test::neutral_species(1, 0, 1);
  fill(1, 1.0e10);
  workchemd3.DEN(4, 3, 1) = 1.0e4;  // exactly XDENMIN
  workfluidcircuit.FLUXR(4, 3, 1) = 5.0e12;
  workfluidcircuit.FLUXZ(4, 3, 1) = 5.0e12;
  workfluidcircuit.FLUXR(3, 3, 1) = -5.0e12;
  neutral_flux_limiter(1, true);
  EXPECT_EQ(workfluidcircuit.FLUXR(4, 3, 1), 0.0);
  EXPECT_EQ(workfluidcircuit.FLUXZ(4, 3, 1), 0.0);
  EXPECT_EQ(workfluidcircuit.FLUXR(3, 3, 1), 0.0);
  workfluidcircuit.FLUXR(4, 3, 1) = 5.0e12;
  neutral_flux_limiter(1, false);  // strictly below: the floor itself may lose
  EXPECT_EQ(workfluidcircuit.FLUXR(4, 3, 1), 5.0e12);
}

// A gas at rest and an ion drifting through it at v, both uniform in a box:
// one step changes the gas flux only by friction. When the ion Monte Carlo
// follows the ion, the gas takes the two-body momentum transfer at the Monte
// Carlo's rate f, dGamma = dt m_p / (m_s + m_p) f n_s n_p v (reduced mass over
// the gas mass times the collision frequency), and the fluid table no part;
// the rate of the reverse pair is a decoy. Before the Monte Carlo runs,
// the fluid table's coefficient C gives dt C / m_s n_s n_p v. An index beyond
// the followed species stops the run.
TEST_F(Nmupdate, PartnerFollowedByTheIonMonteCarloDragsAtItsRate) {
  constexpr double kDt = 1.0e-7, kRate = 3.0e-9, kTable = 4.0e-8, ng = 1.0e14, ni = 2.0e10;
  constexpr double vr = 2.0e4, vz = -5.0e4;  // cm/s
  constexpr float mg = 28.0f, mi = 39.95f;
  const auto prepare = [&](int running, int index) {
    zero_state_blocks();
    slab(kBox, 300.0);
    test::neutral_species(1, 0, 1, mg);
    test::neutral_species(2, 1, 1, mi);
    fill(1, ng);
    fill(2, ni);
    for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
      for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) {
        workfluidcircuit.FLUXR(i, j, 2) = ni * vr * workjexi1.IPLASMA(i, j);
        workfluidcircuit.FLUXZ(i, j, 2) = ni * vz * workjexi1.IPLASMA(i, j);
        workchemr1.TFACR(i, j, 2) = workchemr1.TFACZ(i, j, 2) = 1.0f;
      }
    workchemr1.CFMOM(1, 1, 2) = workchemr1.CFMOM(1, 2, 1) = static_cast<float>(kTable);
    workkind3.DTNEUT = kDt;
    workkini1.IIVOK_ON = workivokkin.IVOK_RESULTS = running;
    workivokkin.IS_IVOK(2) = 1;
    workivokkin.IVOK_INDEX(2) = index;
    for (int j = 0; j <= IMESHZDIM; ++j)
      for (int i = 0; i <= IMESHRDIM; ++i) {
        workiivok4.COLR_IVOK(i, j, 2, 1) = static_cast<float>(kRate);  // followed ion 2 with gas 1
        workiivok4.COLR_IVOK(i, j, 1, 2) = 7.0f * static_cast<float>(kRate);  // the reverse pair
      }
  };
  const double mc_share = kDt * mi / (static_cast<double>(mg) + mi) * static_cast<double>(static_cast<float>(kRate));
  const double table_share = kDt * static_cast<double>(static_cast<float>(kTable)) / mg;
  for (const auto& [running, share] : {std::pair{1, mc_share}, std::pair{0, table_share}}) {
    SCOPED_TRACE(running);
    prepare(running, 2);
    nmupdate();
    const double dr = share * ng * ni * vr, dz = share * ng * ni * vz;
    EXPECT_NEAR(workfluidcircuit.FLUXR(3, 3, 1), dr, 1e-6 * std::fabs(dr));
    EXPECT_NEAR(workfluidcircuit.FLUXZ(3, 3, 1), dz, 1e-6 * std::fabs(dz));
  }
  prepare(1, ISPECDIM_IVOK + 1);
  test::ScratchDir dir;
  const std::string out = test::output_of_stop([] { nmupdate(); });
  EXPECT_NE(out.find("Ion Monte Carlo index " + std::to_string(ISPECDIM_IVOK + 1)), std::string::npos) << out;
}

// Viscosity with slip, friction between two moving neutrals and one fixed,
// sticking and returns: the densities after a run do not depend on the
// thread count.
TEST_F(Nmupdate, SameResultWithOneAndManyThreads) {
  const auto run = [](int threads) {
    slab({"WWWWWWWWW", "W.......W", "W.......W", "W...R...W", "W.......W", "W.......W", "WWWWWWWWW"}, 350.0);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    workjexi2.IVISC = 1;
    workjexi2.ITER = 2;
    workjexi2.ISLIP = 1;
    workkini1.ISLIPMAT(1) = 1;
    for (int k = 1; k <= 3; ++k) {
      test::neutral_species(k, 0, k < 3 ? 1 : 0, 20.0f * k);
      workchemr1.SLIPR(1, k) = workchemr1.SLIPZ(1, k) = 0.5f;
      for (int p = 1; p <= 3; ++p) workchemr1.CFMOM(1, k, p) = 1.0e-8f;
      for (int j = 1; j <= 7; ++j)
        for (int i = 1; i <= 9; ++i) {
          workchemd3.DEN(i, j, k) = workchemd3.DENPREV(i, j, k) =
              workjexi1.IPLASMA(i, j) * 1.0e12 * (1.0 + ((i * 5 + j * 3 + k) % 7));
          workchemd2.VISCSP(i, j, k) = 1.0e2;
        }
    }
    workjexr6.STICK(1, 1) = 0.3f;
    workjexi5.NRETURN(1, 1) = 1;
    workjexi4.IRETURN(1, 1, 1) = 2;
    workjexr6.FRACRET(1, 1, 1) = 0.5f;
    workkind3.DTNEUT = 1.0e-6;
    for (int step = 0; step < 20; ++step) nmupdate();
    std::vector<double> out;
    for (int k = 1; k <= 2; ++k)
      for (int j = 1; j <= 7; ++j)
        for (int i = 1; i <= 9; ++i) out.push_back(workchemd3.DEN(i, j, k));
    omp_set_num_threads(saved);
    return out;
  };
  const std::vector<double> one = run(1);
  EXPECT_EQ(one, run(8));
}

}  // namespace
}  // namespace duvo
