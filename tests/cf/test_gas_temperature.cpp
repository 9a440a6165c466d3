// Thermal conductivity of a heavy species, reaction heating, and the gas
// temperature equation with its average.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cf/neutral_transport.h"
#include "cf/temperature_step.h"
#include "heavy_mc/chargex.h"
#include "neutral_fixture.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workservices.h"
#include "worksputter.h"
#include "worktarsel.h"

namespace duvo {
namespace {

class GasTemperature : public test::OneThreadTest {};

// Argon: the rigid-sphere diameter that reproduces its viscosity, 3.64
// angstrom (Hirschfelder, Curtiss and Bird, Molecular Theory of Gases and
// Liquids, Wiley 1954, table 8.4-1), as the pair cross section.
constexpr float kArgonSigma = 3.14159265f * 3.64e-8f * 3.64e-8f;

// Argon alone in the zone of `rows` (codes M, D), uniform density n and
// temperature T on the gas nodes.
void argon_zone(const std::vector<std::string>& rows, double n, double T) {
  test::neutral_zone(rows, "MD");
  test::neutral_species(1, 0, 1, 39.948f);
  workchemr1.SIGPAIR(1, 1, 1) = kArgonSigma;
  workkin2.LJDIAM(1) = 3.64f;
  workkin2.GAMSP(1) = 5.0f / 3.0f;
  workkin2.ACCOEF(1) = 1.0f;
  workkind3.XMOLFR(1) = 1.0;
  workjexd2.XMOLEF_TG = 0.0;
  workjexd2.XDENMIN = 1.0e4;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      workchemd3.DEN(i, j, 1) = workjexi1.IPLASMA(i, j) * n;
      workcfgas.TSPEC(i, j, 1) = T;
      workglobal.TSPECOLD(i, j, 1) = T;
      workkini1.IMETALC(i, j) = workjexi3.IMESH(i, j) == 1 ? 1 : 0;
    }
}

// A column of gas nodes (i = 1) between two rows of metal (or dielectric)
// nodes; beside it the mesh's edge and a last column of gas that conducts
// only into it (the faces along the mesh's last column carry nothing), so
// that the column is one-dimensional.
void argon_column(int gas_nodes, double n, double T, bool metal_walls = true) {
  std::vector<std::string> rows(static_cast<std::size_t>(gas_nodes + 2), "..");
  rows.front() = rows.back() = metal_walls ? "MM" : "DD";
  argon_zone(rows, n, T);
}

// Argon with its own temperature equation, conducting but not relaxing
// toward its start values (conduction partners count at the threshold,
// exchange partners only above it).
void own_temperature_equation(double tgasmax) {
  workkini1.ITEMPEQ(1) = 1;
  workkind3.XMOLFR(1) = 0.25;
  workjexd2.XMOLEF_TG = 0.5;
  workjexd1.TGASMAX = tgasmax;
  workjexi2.IREGIONS = 1;
}

// The column at 300 K with its own temperature equation, heated by one
// reaction whose energy goes to argon; the caller sets the reaction rate.
void heated_argon_column(int gas_nodes, bool metal_walls, double tgasmax) {
  argon_column(gas_nodes, 3.2e16, 300.0, metal_walls);
  own_temperature_equation(tgasmax);
  workjexi2.IRNUM = 1;
  workjexr1.RXNENER(1) = 1.0f;
  workjexi1.NRXPEND(1) = 6;
  workjexi1.IRXSPEC(6, 1) = 1;
}

// The conductivity of argon at 300 K from its mean free path and mean speed
// against the measured 17.72 mW m^-1 K^-1 (E. W. Lemmon and R. T. Jacobsen,
// Int. J. Thermophys. 25, 21 (2004), dilute-gas value at 300 K); independent
// of the density, as kinetic theory has it.
TEST_F(GasTemperature, ArgonConductivityAgainstMeasurement) {
  for (const double n : {3.2e15, 3.2e17}) {
    SCOPED_TRACE(n);
    argon_column(4, n, 300.0);
    int u = 1, flag = 1;
    ASSERT_TRUE(calctcond(u, flag));
    EXPECT_EQ(flag, 0);
    // Between two gas nodes the harmonic mean of equal values is the value.
    EXPECT_NEAR(workglobal.TCONDZ(1, 3) / 1.772e-4f, 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(workcfloop.CADVSP(1), 2.0857323e-23f);
  }
}

// Faces between a gas node and its neighbour: a wall, metal or not, conducts
// with the gas value; a listed wall point conducts with the gas value times
// the temperature-jump factor 1 / (g lambda / dz + 1), lambda the mean free
// path of the set-up.
TEST_F(GasTemperature, WallFaces) {
  for (const bool metal : {true, false}) {
    SCOPED_TRACE(metal ? "metal walls" : "dielectric walls");
    argon_column(4, 3.2e14, 300.0, metal);
    int u = 1, flag = 1;
    ASSERT_TRUE(calctcond(u, flag));
    const float k_gas = workglobal.TCONDZ(1, 3);
    EXPECT_FLOAT_EQ(workglobal.TCONDZ(1, 1), k_gas);  // wall (1) - gas (2)
    EXPECT_FLOAT_EQ(workglobal.TCONDZ(1, 5), k_gas);  // gas (5) - wall (6)

    workjexi3.NBNDPT = 1;
    workjexi3.IBNDI(1) = 1;
    workjexi3.IBNDJ(1) = 1;
    workjexi3.IBNDDIR(1) = 3;  // wall below the gas node (1, 2)
    flag = 1;
    ASSERT_TRUE(calctcond(u, flag));
    const double lambda = 1.0 / (static_cast<double>(1.0e-10f) + 3.2e14 * static_cast<double>(kArgonSigma));
    const double expected = 1.0 / (1.875 * lambda / 1.0 + 1.0);
    EXPECT_NEAR(workglobal.TCONDZ(1, 1) / k_gas, expected, 1e-5);
    EXPECT_FLOAT_EQ(workglobal.TCONDZ(1, 3), k_gas);
    zero_state_blocks();
  }
}

// The jump distance in mean free paths: 15/8 for a monatomic gas with full
// accommodation, larger for poor accommodation.
TEST(TemperatureJump, Coefficient) {
  struct Case {
    float gamma, alpha;
    double expected;
  };
  for (const Case c : {Case{5.0f / 3.0f, 1.0f, 1.875}, Case{1.4f, 1.0f, (2.8 / 2.4) / (5.6 / 7.6)},
                       Case{5.0f / 3.0f, 0.5f, 1.875 * 3.0}}) {
    EXPECT_NEAR(temperature_jump_coefficient(c.gamma, c.alpha), c.expected, 1e-6) << c.gamma << " " << c.alpha;
  }
}

// A species without a collision partner above the mole-fraction threshold has
// no mean free path: nothing is computed (no vanishing collision sum giving an
// enormous conductivity), and the gas equation leaves it alone.
TEST_F(GasTemperature, NoPartnerIsSkipped) {
  argon_column(4, 3.2e16, 300.0);
  workkind3.XMOLFR(1) = 0.1;
  workjexd2.XMOLEF_TG = 0.5;
  workglobal.TCONDZ(1, 3) = 7.0f;
  int u = 1, flag = 1;
  EXPECT_FALSE(calctcond(u, flag));
  EXPECT_EQ(workglobal.TCONDZ(1, 3), 7.0f);
  workkini1.ITEMPEQ(1) = 1;
  workjexd1.TGASMAX = 1.0e20;
  workjexi2.IREGIONS = 1;
  int times = 1;
  tgasupdate(times);
  EXPECT_EQ(workcfgas.TSPEC(1, 3, 1), 300.0);
}

// Reaction heat: shared among the heavy products by 1/m^2, electrons left out.
TEST_F(GasTemperature, ReactionHeatShares) {
  test::neutral_zone({"."}, "M");
  test::neutral_species(1, 0, 1, 1.0f);   // H
  test::neutral_species(2, 0, 1, 2.0f);   // H2
  test::neutral_species(3, -1, 1, 5.5e-4f);  // electrons
  workservicesi1.IESPEC = 3;
  workjexi2.IRNUM = 3;
  const auto reaction = [](int r, float dh, std::vector<int> products) {
    workjexr1.RXNENER(r) = dh;
    workjexi1.NRXPEND(r) = 5 + static_cast<int>(products.size());
    for (std::size_t p = 0; p < products.size(); ++p) workjexi1.IRXSPEC(6 + static_cast<int>(p), r) = products[p];
    workkinrates.RATE(1, 1, r) = 1.0e15;
  };
  reaction(1, 4.0f, {1, 2, 3});  // H + H2 + e: H takes 1 / (1 + 1/4) of 4 eV
  reaction(2, 0.0f, {1});        // no heat
  reaction(3, 2.0f, {1, 1});     // H + H: each takes half
  struct Case {
    int s;
    double ev;  // heat per event into the species
  };
  for (const Case c : {Case{1, 4.0 * 0.8 + 2.0}, Case{2, 4.0 * 0.2}}) {
    CellSource Q{};
    int s = c.s;
    exoheating(s, Q);
    EXPECT_NEAR(Q(1, 1) / (1.0e15 * 1.6e-19), c.ev, 1e-5) << c.s;
  }
}

// Gas heated uniformly at q between two walls held at 300 K, metal or
// dielectric alike: the steady profile is the parabola
// T = Tw + q (a^2 - z^2) / (2 K), a the distance from the centre to the wall
// nodes, K the conductivity, and the walls conduct away what the gas takes.
// The rise is kept small (3 K) so that the temperature dependence of K (as
// sqrt T) stays below 1 %.
TEST_F(GasTemperature, UniformHeatingGivesParabolicProfile) {
  constexpr int N = 11;
  for (const bool metal : {true, false}) {
    SCOPED_TRACE(metal ? "metal walls" : "dielectric walls");
    heated_argon_column(N, metal, 1.0e20);
    int u = 1, flag = 1;
    ASSERT_TRUE(calctcond(u, flag));
    const double K = workglobal.TCONDZ(1, 5);
    const double a = 0.5 * (N + 1);
    const double q = 8.0 * K * 3.0 / (4.0 * a * a);  // 3 K at the centre
    double heat = 0.0;
    for (int j = 1; j <= N + 2; ++j) {
      workkinrates.RATE(1, j, 1) = q / static_cast<double>(1.6e-19f);
      heat += q * workjexi1.IPLASMA(1, j) * static_cast<double>(workjexr2.VOLC(1, j));
    }
    int times = 1;
    tgasupdate(times);
    for (int j = 2; j <= N + 1; ++j) {
      const double z = j - 0.5 * (N + 3);
      const double expected = 300.0 + q * (a * a - z * z) / (2.0 * K);
      EXPECT_NEAR(workcfgas.TSPEC(1, j, 1), expected, 0.03) << j;
    }
    EXPECT_EQ(workcfgas.TSPEC(1, 1, 1), 300.0);  // the wall holds its temperature
    EXPECT_EQ(workcfgas.TSPEC(1, N + 2, 1), 300.0);
    // The average gas temperature follows the only gas species.
    EXPECT_DOUBLE_EQ(workchemd3.TGASN(1, 7), workcfgas.TSPEC(1, 7, 1));
    // Every watt of the reaction heat leaves through the two walls.
    for (int j = 1; j <= N + 2; ++j)
      for (int i = 1; i <= 2; ++i) workglobal.TSPECOLD(i, j, 1) = workcfgas.TSPEC(i, j, 1);
    flag = 1;
    ASSERT_TRUE(calctcond(u, flag));
    EXPECT_NEAR(gas_heat_balance(1).walls / heat, 1.0, 0.01);
    zero_state_blocks();
  }

  // The clamp: never above TGASMAX.
  heated_argon_column(N, true, 301.0);
  for (int j = 1; j <= N + 2; ++j) workkinrates.RATE(1, j, 1) = 1.0e20;
  int times = 1;
  tgasupdate(times);
  for (int j = 2; j <= N + 1; ++j) EXPECT_LE(workcfgas.TSPEC(1, j, 1), 301.0);
}

// A radial strip of argon on the axis of a cylindrical mesh, one node high
// between two metal rows, expanding as v_r = a r (div v = 2a everywhere, the
// axis included) with nothing else to heat or cool it: every node away from
// the outer wall does the same work p div v and loses heat only to the metal
// above and below, so the gas takes one temperature along the strip, below
// the walls'. Face factors of the node cells spanning r - dr/2 .. r + dr/2
// (the axis node 0 .. dr/2); the cells between two nodes, whose factors the
// momentum equations use, give the axis node half the divergence and the
// next node 5/6 of it.
TEST_F(GasTemperature, ExpansionWorkIsTheSameOnTheAxis) {
  constexpr int N = 20;  // gas nodes 1..19 and a metal column
  const double n = 3.2e16;
  argon_zone({std::string(N, 'M'), std::string(N - 1, '.') + "M", std::string(N, 'M')}, n, 300.0);
  own_temperature_equation(1.0e20);
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= N + 1; ++i) {
      const double r = std::max(i - 1, 0);
      const double rp = r + 0.5, rm = std::max(r - 0.5, 0.0);
      workkind1.DIVW_IP(i, j) = 2.0 * rp / (rp * rp - rm * rm);
      workkind1.DIVW_IM(i, j) = 2.0 * rm / (rp * rp - rm * rm);
      workkind1.CONDW_IP(i, j) = workkind1.DIVW_IP(i, j);
      workkind1.CONDW_IM(i, j) = workkind1.DIVW_IM(i, j);
    }
  for (int i = 1; i <= N; ++i) {
    workkin2.RFACP(i) = 2.0f * i / (2.0f * i - 1.0f);
    workkin2.RFACM(i) = 2.0f * (i - 1) / (2.0f * i - 1.0f);
  }
  // a such that the work n kB 2a is a quarter of the conduction to the walls.
  int u = 1, flag = 1;
  ASSERT_TRUE(calctcond(u, flag));
  const double a = 0.25 * 2.0 * workglobal.TCONDZ(3, 2) / (2.0 * n * 1.3807e-23);
  for (int i = 1; i <= N - 2; ++i) workglobal.FLUXRH(i, 2, 1) = n * a * (i - 0.5);
  int times = 1;
  tgasupdate(times);
  // Uniform but for the last nodes, which feel the metal beside them.
  const double t = workcfgas.TSPEC(5, 2, 1);
  EXPECT_LT(t, 299.0);
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR(workcfgas.TSPEC(i, 2, 1), t, 1.0e-2) << i;
}

// Heating by sputtered atoms (W/cm^3, scaled by SPUTHEAT_FAC) enters the gas
// temperature equation while sputter heating is on: a uniform deposit gives
// the conduction parabola; off, the column stays at the wall temperature.
TEST_F(GasTemperature, SputterHeatingGivesTheParabolicProfile) {
  constexpr int N = 11;
  for (const int on : {1, 0}) {
    heated_argon_column(N, true, 1.0e20);
    int u = 1, flag = 1;
    ASSERT_TRUE(calctcond(u, flag));
    const double K = workglobal.TCONDZ(1, 5);
    const double a = 0.5 * (N + 1);
    const double q = 8.0 * K * 3.0 / (4.0 * a * a);  // 3 K at the centre
    workjexd1.SPUTHEAT_FAC = 2.0;
    workkini2.ISPUTHEAT_ON = on;
    for (int j = 1; j <= N + 2; ++j) worksputter.SPUTHEAT(1, j, 1) = static_cast<float>(0.5 * q);
    int times = 1;
    tgasupdate(times);
    for (int j = 2; j <= N + 1; ++j) {
      const double z = j - 0.5 * (N + 3);
      const double expected = on == 1 ? 300.0 + q * (a * a - z * z) / (2.0 * K) : 300.0;
      EXPECT_NEAR(workcfgas.TSPEC(1, j, 1), expected, 0.03) << j << " heating " << on;
    }
    zero_state_blocks();
  }
}

// The red-black sweeps and the largest-change reduction run over rows in
// parallel: a heated column ends at the same temperatures with one thread and
// with eight.
TEST_F(GasTemperature, SameResultWithOneAndEightThreads) {
  const auto run = [](int threads) {
    constexpr int N = 11;
    heated_argon_column(N, true, 1.0e20);
    for (int j = 1; j <= N + 2; ++j) workkinrates.RATE(1, j, 1) = 1.0e15 * (1.0 + 0.1 * j);
    omp_set_num_threads(threads);
    int times = 1;
    tgasupdate(times);
    omp_set_num_threads(1);
    std::vector<double> T;
    for (int j = 1; j <= N + 2; ++j) T.push_back(workcfgas.TSPEC(1, j, 1));
    return T;
  };
  const std::vector<double> one = run(1);
  EXPECT_GT(one[6], 300.5);  // the column did heat up
  EXPECT_EQ(one, run(8));
}

// Ions (species 2, 1e10 cm^-3) with their own temperature equation in a gas
// at rest (species 1, 3.2e16 cm^-3, no equation), both at Tg, in a column of
// N gas nodes between metal rows; the ions drift along the column at v.
constexpr double kIonDensity = 1.0e10, kGasTemperature = 300.0;
void ion_column(int N, float ion_mass, float gas_mass, double v) {
  std::vector<std::string> rows(static_cast<std::size_t>(N + 2), "...");
  rows.front() = rows.back() = "MMM";
  test::neutral_zone(rows, "M");
  test::neutral_species(1, 0, 1, gas_mass);
  test::neutral_species(2, 1, 1, ion_mass);
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 2; ++b) workchemr1.SIGPAIR(1, a, b) = kArgonSigma;
  workkin2.LJDIAM(1) = workkin2.LJDIAM(2) = 3.64f;
  workkin2.GAMSP(2) = 5.0f / 3.0f;
  workkin2.ACCOEF(2) = 1.0f;
  workkind3.XMOLFR(1) = 1.0;
  workkind3.XMOLFR(2) = 1.0e-6;
  workjexd2.XMOLEF_TG = 0.5;
  workjexd2.XDENMIN = 1.0e4;
  workjexr2.TT0 = 1000.0f;
  workjexd1.TIONMAX = 1.0e20;
  workjexi2.IREGIONS = 1;
  workkini1.ITEMPEQ(2) = 1;
  for (int j = 0; j <= N + 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      const int p = workjexi1.IPLASMA(i, j);
      workchemd3.DEN(i, j, 1) = 3.2e16 * p;
      workchemd3.DEN(i, j, 2) = kIonDensity * p;
      workglobal.FLUXZH(i, j, 2) = kIonDensity * v;
      for (int s = 1; s <= 2; ++s) workcfgas.TSPEC(i, j, s) = workglobal.TSPECOLD(i, j, s) = kGasTemperature;
    }
}

constexpr double kAmu = 1.66053907e-27, kBoltzmann = 1.380649e-23, kElementaryCharge = 1.602176634e-19;

// Ions drifting at a uniform speed v through a gas at rest heat by friction
// until the exchange with the gas carries the heat away: away from the walls
// they reach Wannier's T_i = T_g + m_g v^2 / (3 kB), m_g the mass of a gas
// atom, whatever the ion's own mass and its collision rate (G. H. Wannier,
// Bell Syst. Tech. J. 32, 170 (1953); E. A. Mason and E. W. McDaniel,
// Transport Properties of Ions in Gases, Wiley 1988, section 5-2). The
// equation's drift energy constant (4.04e-9 K per amu of (cm/s)^2) is 0.8 %
// above m_u / (3 kB); the rise is checked to 1 %.
TEST_F(GasTemperature, DriftingIonsReachWannierTemperature) {
  struct Case {
    const char* name;
    float ion_mass, gas_mass;
    double v;  // cm/s
  };
  constexpr int N = 11;
  for (const Case c : {Case{"Ar+ in Ar", 39.948f, 39.948f, 1.0e5}, Case{"He+ in Ar", 4.0026f, 39.948f, 5.0e4},
                       Case{"Ar+ in He", 39.948f, 4.0026f, 2.0e5}, Case{"at rest", 39.948f, 39.948f, 0.0}}) {
    SCOPED_TRACE(c.name);
    ion_column(N, c.ion_mass, c.gas_mass, c.v);
    int times = 1;
    tionupdate(times);
    const double wannier = c.gas_mass * kAmu * (c.v * 1.0e-2) * (c.v * 1.0e-2) / (3.0 * kBoltzmann);
    const double rise = workcfgas.TSPEC(2, N / 2 + 2, 2) - kGasTemperature;
    EXPECT_NEAR(rise, wannier, 0.01 * wannier + 0.01);
    zero_state_blocks();
  }
}

// A species the ion Monte Carlo follows takes 11594.2 K per eV of the
// Monte Carlo's effective temperature once the Monte Carlo has filled its
// results (capped at TIONMAX / TGASMAX), whatever its own equation switch;
// before that its equation is solved.
TEST_F(GasTemperature, IonMonteCarloTemperatureReplacesTheEquation) {
  constexpr int N = 11;
  auto follow = [](int species) {
    workivokkin.IS_IVOK(species) = 1;
    workivokkin.IVOK_INDEX(species) = 1;
    for (int j = 0; j <= N + 2; ++j)
      for (int i = 0; i <= 3; ++i) workiivok4.TEMP_IVOK(i, j, 1) = 0.05f;
  };
  for (const double tmax : {1.0e20, 400.0}) {
    SCOPED_TRACE(tmax);
    ion_column(N, 39.948f, 39.948f, 3.0e4);  // Wannier: 144 K above the gas
    follow(2);
    workjexd1.TIONMAX = 1.0e20;
    int times = 1;
    tionupdate(times);
    // The equation: Wannier heating, far from the Monte Carlo's 580 K.
    EXPECT_GT(workcfgas.TSPEC(2, N / 2 + 2, 2), kGasTemperature + 10.0);
    EXPECT_LT(workcfgas.TSPEC(2, N / 2 + 2, 2), 500.0);
    workjexd1.TIONMAX = tmax;
    workkini1.IIVOK_ON = workivokkin.IVOK_RESULTS = 1;
    tionupdate(times);
    EXPECT_NEAR(workcfgas.TSPEC(2, N / 2 + 2, 2), std::min(static_cast<double>(11594.2f * 0.05f), tmax), 1e-3);
    zero_state_blocks();
  }
  heated_argon_column(5, true, 300.5);
  workkini1.ITEMPEQ(1) = 0;  // no equation of its own: the Monte Carlo's value still applies
  follow(1);
  workkini1.IIVOK_ON = workivokkin.IVOK_RESULTS = 1;
  int times = 1;
  tgasupdate(times);
  EXPECT_NEAR(workcfgas.TSPEC(1, 3, 1), 300.5, 1e-9);
}

// Ions at rest in an inductive field far above their collision frequency
// absorb, per ion, e^2 E^2 / (m_i w^2) times the collision frequency nu (the
// collisional absorption of a charge in an RF field of RMS amplitude E,
// Lieberman and Lichtenberg, Principles of Plasma Discharges, 2nd ed.,
// section 4.2) and give nu F (T_i - T_g) to the gas, F = 3 kB m_i m_g /
// (m_i + m_g)^2: T_i - T_g = e^2 E^2 / (m_i w^2 F), whatever nu. The
// equation's constant takes the proton mass for the unit of mass (0.7 %); the
// rise is checked to 1 %. Without the field solve (ITARSEL = 0) no heat.
TEST_F(GasTemperature, InductiveFieldHeatsTheIons) {
  constexpr int N = 11;
  constexpr double E = 1000.0, f = 1.0e9;  // V/cm, Hz: nu / w is about 1e-3
  for (const int field_solve : {1, 0}) {
    SCOPED_TRACE(field_solve);
    ion_column(N, 39.948f, 39.948f, 0.0);
    workjexi2.ITARSEL = field_solve;
    workjexi2.ICOILP = 1;
    workjexd1.FREQ = f;
    for (int j = 1; j <= N + 2; ++j)
      for (int i = 1; i <= 3; ++i) worktarselr1.ETHAMP(i, j, 1) = static_cast<float>(E);
    int times = 1;
    tionupdate(times);
    const double m = 39.948 * kAmu, w = 2.0 * 3.14159265358979 * f;
    const double F = 3.0 * kBoltzmann * 0.25;  // equal masses
    const double expected = field_solve * kElementaryCharge * kElementaryCharge * (E * 100.0) * (E * 100.0) /
                            (m * w * w * F);
    const double rise = workcfgas.TSPEC(2, N / 2 + 2, 2) - kGasTemperature;
    EXPECT_NEAR(rise, expected, 0.01 * expected + 1e-6);
    zero_state_blocks();
  }
}

// Ions (species 2) and their atoms (species 1) in one cell at different
// temperatures, exchanging energy only by resonant charge exchange
// AR^ + AR -> AR + AR^ (k = A (T/298)^B exp(-C/T) at the pair's mean
// temperature; no elastic collisions, no conduction), advanced in steps of
// dt as the temperature step does: the start temperatures of the step, the
// gas equation, then the ion equation. Each exchange trades (3/2) kB (T_a - T_i)
// of random energy; with the heat capacity (5/2) kB of both equations the
// difference T_i - T_a decays at lambda = (3/5) k (n_i + n_a) toward the
// common temperature (n_i T_i + n_a T_a) / (n_i + n_a), and n_i T_i + n_a T_a
// is conserved. The two equations take each other's temperature from the
// start of the step: with equal densities a step conserves the sum exactly
// (and the pair's mean temperature, so k stays fixed), with dilute ions to
// O(k n_a dt), the step's first-order error (a constant k there).
TEST_F(GasTemperature, ChargeExchangeRelaxesIonsAndAtomsToTheirCommonTemperature) {
  struct Case {
    const char* what;
    double n_ion, n_atom;
    double B, C;
    double step;        // k n_atom dt
    double sum_error;   // allowed relative change of n_i T_i + n_a T_a
    double rate_error;  // allowed relative error of the decay rate
  };
  constexpr double A = 5.0e-10, T_ion = 3000.0, T_atom = 300.0;
  for (const Case c : {Case{"equal densities", 1.0e12, 1.0e12, 0.5, 100.0, 0.05, 1e-10, 1e-3},
                       Case{"dilute ions", 1.0e12, 1.0e14, 0.0, 0.0, 0.02, 2e-3, 6e-3}}) {
    SCOPED_TRACE(c.what);
    test::neutral_zone({"."}, "M");
    test::neutral_species(1, 0, 1, 39.948f);
    test::neutral_species(2, 1, 1, 39.948f);
    Workjexi2& i2 = workjexi2;
    i2.IMOM = i2.IERG = i2.NMOM = i2.NERG = i2.ITER = 1;
    for (int s = 1; s <= 2; ++s) {
      workkini1.ITEMPEQ(s) = workkini1.ITEMPFLAG(s) = 1;
      workkin2.GAMSP(s) = 5.0f / 3.0f;
      workkin2.ACCOEF(s) = 1.0f;
      workkin2.LJDIAM(s) = 3.64f;
    }
    workjexd1.TIONMAX = workjexd1.TGASMAX = 1.0e20;
    workchemd3.DEN(1, 1, 1) = c.n_atom;
    workchemd3.DEN(1, 1, 2) = c.n_ion;
    workcfgas.TSPEC(1, 1, 1) = T_atom;
    workcfgas.TSPEC(1, 1, 2) = T_ion;
    // Reaction 1: AR^ + AR -> AR + AR^.
    i2.IRNUM = 1;
    workjexi1.NRXREAC(1) = 2;
    workjexi1.NRXPEND(1) = 7;
    workjexi1.IRXSPEC(1, 1) = workjexi1.IRXSPEC(7, 1) = 2;
    workjexi1.IRXSPEC(2, 1) = workjexi1.IRXSPEC(6, 1) = 1;
    workjexd1.RATEA(1) = A;
    workjexd1.RATEB(1) = c.B;
    workjexd1.RATEC(1) = c.C;
    ch_x_rec();

    const double sum0 = c.n_ion * T_ion + c.n_atom * T_atom;
    const double common = sum0 / (c.n_ion + c.n_atom);
    const double T_pair = 0.5 * (T_ion + T_atom);
    const double k = A * std::pow(T_pair / 298.0, c.B) * std::exp(-c.C / T_pair);
    const double dt = c.step / (k * c.n_atom);
    workjexd1.DT_TION = workjexd1.DT_TGAS = dt;
    const double lambda = 0.6 * k * (c.n_ion + c.n_atom);
    const int steps = static_cast<int>(4.0 / (lambda * dt));
    double largest_sum_error = 0.0;
    for (int n = 1; n <= steps; ++n) {
      for (int s = 1; s <= 2; ++s) workglobal.TSPECOLD(1, 1, s) = workcfgas.TSPEC(1, 1, s);
      int times = 1;
      tgasupdate(times);
      tionupdate(times);
      const double Ti = workcfgas.TSPEC(1, 1, 2), Ta = workcfgas.TSPEC(1, 1, 1);
      largest_sum_error = std::max(largest_sum_error, std::abs(c.n_ion * Ti + c.n_atom * Ta - sum0) / sum0);
    }
    EXPECT_LE(largest_sum_error, c.sum_error);
    const double Ti = workcfgas.TSPEC(1, 1, 2), Ta = workcfgas.TSPEC(1, 1, 1);
    const double t = steps * dt;
    const double rate = std::log((T_ion - T_atom) / (Ti - Ta)) / t;
    std::printf("%s: %d steps, decay rate %.6f of (3/5) k (n_i + n_a), n_i T_i + n_a T_a kept to %.1e\n", c.what,
                steps, rate / lambda, largest_sum_error);
    EXPECT_NEAR(rate / lambda, 1.0, c.rate_error);
    // The analytic relaxation: each temperature its share of the difference
    // away from the common temperature.
    const double D = (T_ion - T_atom) * std::exp(-lambda * t);
    const double tolerance = 4.0 * c.rate_error * D + c.sum_error * common;
    EXPECT_NEAR(Ti, common + c.n_atom / (c.n_ion + c.n_atom) * D, tolerance);
    EXPECT_NEAR(Ta, common - c.n_ion / (c.n_ion + c.n_atom) * D, tolerance);
    zero_state_blocks();
  }
}

// The average gas temperature: 250 K in every gas node when no neutral has a
// temperature equation; species without an equation take the average.
TEST_F(GasTemperature, AverageGasTemperature) {
  test::neutral_zone({"M...M"}, "M");
  test::neutral_species(1, 0, 1);
  test::neutral_species(2, 0, 1);
  test::neutral_species(3, 1, 1);
  workjexi2.IREGIONS = 1;
  for (int i = 1; i <= 5; ++i) {
    workchemd3.DEN(i, 1, 1) = 1.0e14;
    workchemd3.DEN(i, 1, 2) = 3.0e14;
    workcfgas.TSPEC(i, 1, 1) = 400.0;
    workcfgas.TSPEC(i, 1, 2) = 800.0;
  }
  tgas_ave();
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(workchemd3.TGASN(i, 1), 250.0) << i;
  EXPECT_EQ(workchemd3.TGASN(1, 1), 0.0);  // not a gas node
  tgas_ave();
  EXPECT_EQ(workcfgas.TSPEC(3, 1, 1), 250.0);  // handed over at the next call
  EXPECT_EQ(workcfgas.TSPEC(3, 1, 3), 250.0);
  EXPECT_FLOAT_EQ(workjexr2.TGAS(1), 250.0f);

  workkini1.ITEMPEQ(1) = workkini1.ITEMPEQ(2) = 1;
  workcfgas.TSPEC(3, 1, 1) = 400.0;
  workcfgas.TSPEC(3, 1, 2) = 800.0;
  tgas_ave();
  EXPECT_DOUBLE_EQ(workchemd3.TGASN(3, 1), (1.0e-30 + 1.0e14 * 400.0 + 3.0e14 * 800.0) / (4.0e14 + 1.0e-20));
}

// The mean ion temperature of a region, relative to its gas temperature,
// which the ion update leaves after its species; a region whose gas
// temperature is 0, or that holds no ions, keeps its ratio (no division by
// zero, no ion temperature of 0 K).
TEST_F(GasTemperature, RegionIonTemperature) {
  struct Case {
    float tgas;
    double ions;  // scale of the ion densities
    float expected;
  };
  for (const Case c : {Case{300.0f, 1.0, static_cast<float>((0.25 * 600.0 + 0.75 * 1000.0) / 300.0)},
                       Case{0.0f, 1.0, 1.5f}, Case{300.0f, 0.0, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << c.tgas << " " << c.ions);
    test::neutral_zone({"M..M"}, "M");
    test::neutral_species(1, 0, 1);
    test::neutral_species(2, 1, 1);
    workjexi2.IREGIONS = 1;
    workjexr2.TGAS(1) = c.tgas;
    workjexr2.TION(1) = 1.5f;
    workchemd3.DEN(2, 1, 2) = 1.0e10 * c.ions;
    workchemd3.DEN(3, 1, 2) = 3.0e10 * c.ions;
    workcfgas.TSPEC(2, 1, 2) = 600.0;
    workcfgas.TSPEC(3, 1, 2) = 1000.0;
    int times = 1;
    tionupdate(times);  // no ion has an equation of its own: only the averages
    EXPECT_NEAR(workjexr2.TION(1), c.expected, 1e-5);
    zero_state_blocks();
  }
}

}  // namespace
}  // namespace duvo
