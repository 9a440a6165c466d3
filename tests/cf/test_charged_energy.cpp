// Electron energy equation and the rate-table lookups it feeds: one
// insulated step against the backward-Euler closed form, the steady 1-D
// conduction profile with a uniform source and its reduction across a
// magnetic field, thread independence of the
// red-black relaxation, and the table-driven reaction frequencies.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>
#include <utility>

#include "cf/charged.h"
#include "chem/reaction_rates.h"
#include "quenor/table_rates.h"
#include "charged_fixture.h"
#include "test_support.h"
#include "work_maxwell.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkinrates.h"
#include "workvok.h"

namespace duvo::test {
namespace {

class ElectronEnergy : public ChargedBox {
 protected:
  // Common options of the step: clamps, one region at 10 mTorr.
  void options() {
    workjexr2.TELOWERLIM = 0.1f;
    workjexr2.TEUPPERLIM = 1.0e30f;
    workjexr2.PRES(1) = 0.01f;
    workjexi2.ISHEATHHEAT = 1;
  }
  // Insulated nodes (no conduction between them) at the temperature te.
  static void insulated(double te) {
    for (int j = 0; j <= 6; ++j)
      for (int i = 0; i <= 6; ++i) {
        Workkind1& k1 = workkind1;
        k1.CONDW_IP(i, j) = k1.CONDW_IM(i, j) = k1.CONDW_JP(i, j) = k1.CONDW_JM(i, j) = 0.0;
        vok_electron_temperature.TEFL(i, j) = te;
      }
  }
  void uniform(int k, double v, auto& a) {
    for (int j = 0; j <= workjexi1.IZBINS + 1; ++j)
      for (int i = 0; i <= workjexi1.IRBINS + 1; ++i) a(i, j, k) = v;
  }
};

TEST_F(ElectronEnergy, InsulatedStepFollowsTheBackwardEulerClosedForm) {
  box(5, 5, 0.1, false);
  options();
  tables({3.0f}, -8.0f, -7.0f);  // L = 1e-8 eV cm^3/s, k_m = 1e-7 cm^3/s
  insulated(3.0);
  for (int j = 0; j <= 6; ++j)
    for (int i = 0; i <= 6; ++i) workkinrates.POWHEAT(i, j) = 0.05f;
  density(1, 1.0e10);
  density(2, 1.0e10);
  uniform(1, 1.0e8, workchemd3.COLFREQ_SP);
  workkind3.DTSTEP = 1.0e-6;
  int first = 1;
  te_update(first);
  // (3/2) e n dT/dt = P - e n L N, N = 1 + n_ion.
  const double N = static_cast<double>(1.0f + 1.0e10f);
  const double T1 = 3.0 + 1.0e-6 * (0.05 - 1.0e10 * 1.6e-19 * 1.0e-8 * N) / (1.5 * 1.6e-19 * 1.0e10);
  EXPECT_NEAR(vok_electron_temperature.TEFL(3, 3), T1, 1e-4 * T1);
  EXPECT_NEAR(workcfcharged.TEAVG, T1, 1e-4 * T1);
  EXPECT_FLOAT_EQ(workcfcharged.NUCELL(3, 3), 1.0e-7f * static_cast<float>(N));
  EXPECT_FLOAT_EQ(workglobal.TEKIN(3, 3), static_cast<float>(vok_electron_temperature.TEFL(3, 3)));
}

// The table collision frequency follows the tables from step to step, also
// at nodes whose temperature does not move (those outside the plasma and a
// plasma node held at the temperature of the step): k_m of 1e-7, then of
// 1e-6 cm^3/s, at an unchanged temperature.
TEST_F(ElectronEnergy, CollisionFrequencyFollowsTheTablesAtAnUnchangedTemperature) {
  box(5, 5, 0.1, false);
  options();
  insulated(3.0);
  density(1, 1.0e10);
  density(2, 1.0e10);
  uniform(1, 1.0e8, workchemd3.COLFREQ_SP);
  workkind3.DTSTEP = 1.0e-6;
  const double N = static_cast<double>(1.0f + 1.0e10f);
  for (float lmom : {-7.0f, -6.0f, -6.0f}) {
    SCOPED_TRACE(lmom);
    tables({3.0f}, -40.0f, lmom);
    int first = 1;
    te_update(first);
    const float km = std::pow(10.0f, lmom);
    EXPECT_FLOAT_EQ(workcfcharged.NUCELL(3, 3), km * static_cast<float>(N));
    EXPECT_EQ(workcfcharged.NUCELL(1, 1), km * workcfcharged.GASDEN(1, 1));
  }
}

// The energy the electrons lose in a reaction with a heating term, from the
// rates to the energy equation: E + AR > AR + E at a constant 2e-9 cm^3/s
// costing each electron 11.55 eV (argon's first excitation) cools the
// insulated plasma at k n_e n_AR 11.55 eV, the only term of the step (the
// table's loss is negligible).
TEST_F(ElectronEnergy, ReactionEnergyOfTheRatesCoolsTheElectrons) {
  box(5, 5, 0.1, false);
  options();
  tables({3.0f}, -40.0f, -7.0f);
  constexpr double k = 2.0e-9, ne = 1.0e10, nar = 1.0e14, loss = 11.55, dt = 1.0e-7;
  workjexi4.ISNUM = 4;  // argon atoms as species 4
  workjexi1.ICHARGE(4) = 0;
  workjexi2.IRNUM = 1;
  workjexd1.RATEA(1) = k;
  workjexi1.NRXREAC(1) = 2;
  workjexi1.NRXPEND(1) = 7;
  workjexi1.IRXSPEC(1, 1) = workjexi1.IRXSPEC(7, 1) = 1;
  workjexi1.IRXSPEC(2, 1) = workjexi1.IRXSPEC(6, 1) = 4;
  workjexi4.NHEATFL = 1;
  workjexi1.IHEATRX(1) = 1;
  workjexr2.HEATE(1) = static_cast<float>(-loss);
  insulated(3.0);
  for (int j = 0; j <= 6; ++j)
    for (int i = 0; i <= 6; ++i) {
      workglobal.TEKIN(i, j) = 3.0f;
      workchemd3.TGASN(i, j) = 300.0;
    }
  density(1, ne);
  density(2, ne);
  density(4, nar);
  ratesub();
  workkind3.DTSTEP = dt;
  int first = 1;
  te_update(first);
  // (3/2) e n dT/dt = -k n n_AR 11.55 e (the rates count the reaction energy
  // with e = 1.60277e-19 C, the energy equation with 1.6e-19 C: 0.2 % apart).
  const double T1 = 3.0 - dt * k * nar * loss / 1.5;
  EXPECT_NEAR(3.0 - vok_electron_temperature.TEFL(3, 3), 3.0 - T1, 0.005 * (3.0 - T1));
}

// A line of plasma nodes between two metal nodes held at T0, heated
// uniformly: the steady profile is T0 + P x (L - x) / (2 kappa).
class Conduction : public ElectronEnergy {
 protected:
  static constexpr int kNodes = 21;
  static constexpr double kH = 0.05, kT0 = 2.0, kNe = 1.0e10, kNu = 1.0e8;
  void SetUp() override {
    ElectronEnergy::SetUp();
    box(kNodes, 3, kH);
    options();
    tables({1.0f, 10.0f}, -40.0f, -7.0f);
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= kNodes + 1; ++i) {
        workkind1.CONDW_JP(i, j) = workkind1.CONDW_JM(i, j) = 0.0;
        vok_electron_temperature.TEFL(i, j) = kT0;
      }
    workjexi1.IPLASMA(1, 2) = workjexi1.IPLASMA(kNodes, 2) = 0;
    workkini1.IHOLDNODE(1, 2) = workkini1.IHOLDNODE(kNodes, 2) = 1;
    uniform(1, kNe, workchemd3.DEN);
    uniform(1, kNu, workchemd3.COLFREQ_SP);
    for (int i = 2; i <= kNodes - 1; ++i) workkinrates.POWHEAT(i, 2) = static_cast<float>(kP);
    workkind3.DTSTEP = 1.0;  // long enough to reach the steady state
  }
  static constexpr double kKappa = 6.744230049662292e-4 * kNe * kT0 / kNu;
  static constexpr double kP = 8.0 * kKappa;  // a rise of 1 eV at the centre
};

TEST_F(Conduction, SteadyProfileMatchesTheParabola) {
  int first = 1;
  te_update(first);
  const double L = (kNodes - 1) * kH;
  for (int i = 1; i <= kNodes; ++i) {
    const double x = (i - 1) * kH;
    const double exact = kT0 + kP * x * (L - x) / (2.0 * kKappa);
    EXPECT_NEAR(vok_electron_temperature.TEFL(i, 2), exact, 2e-3) << "node " << i;
  }
  // Solid nodes that are not metal fall to the lower limit.
  EXPECT_FLOAT_EQ(static_cast<float>(vok_electron_temperature.TEFL(5, 1)), 0.1f);
}

// Coulomb collisions reduce the electron conductivity, from the rates to the
// energy equation: with ions as dense as the electrons the rates add the
// electron-ion frequency of the plasma formulary, nu_ei = 2.91e-6 n lnL
// Te^-3/2 (NRL Plasma Formulary, Lambda = 12 pi n lambda_D^3), to the
// neutral one, and the conductivity n Te / nu falls further by the
// electron-ion factor 1 + nu_ei / (sqrt(2) nu) (Braginskii's reduction for
// a singly charged plasma, in the form this model uses); the steady parabola
// rises by as much more.
TEST_F(Conduction, CoulombCollisionsOfTheRatesReduceTheConductivity) {
  constexpr double nu_n = 1.0e6;
  uniform(2, kNe, workchemd3.DEN);  // ions as dense as the electrons, on the held nodes too
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= kNodes + 1; ++i) {
      workcfcharged.NUF(i, j) = static_cast<float>(nu_n);
      workglobal.TEKIN(i, j) = static_cast<float>(kT0);
    }
  ratesub();
  const double n_si = kNe * 1e6;
  const double lambda_d = std::sqrt(8.8541878e-12 * kT0 / (n_si * 1.60217663e-19));
  const double nu_ei = 2.91e-6 * kNe * std::log(12.0 * 3.141592653589793 * n_si * std::pow(lambda_d, 3)) * std::pow(kT0, -1.5);
  const double nu = nu_n + nu_ei;
  const double kappa = 6.744230049662292e-4 * kNe * kT0 / nu / (1.0 + nu_ei / (std::sqrt(2.0) * nu));
  const double L = (kNodes - 1) * kH;
  const double P = 8.0 * kappa / (L * L);  // a rise of 1 eV at the centre
  for (int i = 2; i <= kNodes - 1; ++i) workkinrates.POWHEAT(i, 2) = static_cast<float>(P);
  int first = 1;
  te_update(first);
  EXPECT_NEAR(vok_electron_temperature.TEFL((kNodes + 1) / 2, 2) - kT0, 1.0, 0.01);
}

// Across a magnetic field the electron conductivity falls to
// kappa / (1 + (w_ce / nu)^2) (Lieberman & Lichtenberg, 2nd ed., Sec. 5.4,
// the transverse transport coefficients), so the parabola's rise grows by
// 1 + (w_ce / nu)^2. The full-wave solver's azimuthal field adds to the
// static one; without the full-wave solver or a static field nothing changes.
TEST_F(Conduction, FullWaveFieldReducesTheConductivityAcrossIt) {
  constexpr double kGyro = 1.75882001076e7;  // e / m_e, rad s^-1 G^-1 (CODATA 2018)
  const double B = kNu / kGyro;              // w_ce = nu
  struct Case {
    int maxwell, bfield;
    double static_bt, wave_bt, rise;
  };
  const Case cases[] = {
      {1, 0, 0.0, B, 2.0},            // the wave's field alone
      {1, 1, 0.5 * B, 0.5 * B, 2.0},  // static and wave fields add
      {0, 0, 0.0, B, 1.0},            // full-wave solver off: no reduction
  };
  for (const Case& c : cases) {
    SetUp();
    workjexr4.FACANOM = 0.01f;
    workkini1.IMAXWELL_ON = c.maxwell;
    workjexi2.IBFIELD = c.bfield;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= kNodes + 1; ++i) workjexr2.BT(i, j) = static_cast<float>(c.static_bt);
    work_maxwelldp1.BTHETA_MAXWELL.fill(c.wave_bt);
    int first = 1;
    te_update(first);
    const int mid = (kNodes + 1) / 2;
    EXPECT_NEAR(vok_electron_temperature.TEFL(mid, 2) - kT0, c.rise, 5e-3 * c.rise)
        << "IMAXWELL_ON " << c.maxwell << " IBFIELD " << c.bfield;
    reset_all_state();
  }
}

// The first node of the line lies on the axis: with no node before it, its
// update reads itself in place of its left neighbour, so no heat crosses the
// axis and the ring node outside the mesh plays no part: a step gives the
// same temperatures to the last bit whatever the ring holds.
TEST_F(Conduction, TheAxisNodeClosesOnItselfWithoutTheRingNode) {
  workjexi1.IPLASMA(1, 2) = 1;
  workkini1.IHOLDNODE(1, 2) = 0;
  workkinrates.POWHEAT(1, 2) = static_cast<float>(kP);
  std::vector<std::vector<double>> runs;
  for (const double ring : {kT0, 50.0}) {
    for (int i = 0; i <= kNodes + 1; ++i)
      for (int j = 0; j <= 4; ++j) vok_electron_temperature.TEFL(i, j) = kT0;
    for (int j = 0; j <= 4; ++j) vok_electron_temperature.TEFL(0, j) = ring;
    int first = 1;
    te_update(first);
    auto& out = runs.emplace_back();
    for (int i = 1; i <= kNodes; ++i) out.push_back(vok_electron_temperature.TEFL(i, 2));
  }
  EXPECT_EQ(runs[0], runs[1]);
  // Heat leaves by the held end only: the temperature falls from the axis
  // to it, and the axis is the hottest node.
  for (std::size_t i = 1; i < runs[0].size(); ++i) EXPECT_LT(runs[0][i], runs[0][i - 1]) << "node " << i + 1;
  EXPECT_GT(runs[0][0], kT0 + 1.0);
}

// The step's electron-impact frequencies are those of each node's new
// temperature: every one equals the lookup of its reaction alone at that
// node, to the last bit, along a line whose temperature differs from node to
// node.
TEST_F(Conduction, ImpactFrequenciesOfTheStepAreThoseOfEachNodesNewTemperature) {
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;
  qi.IRSBOLTZ = 1;
  qi.ISPBOLTZ(1) = 11;
  for (int n = 1; n <= 2; ++n) {
    r.RATETAB(n, 1, 1) = n == 1 ? -9.0f : -8.0f;  // the reaction
    r.RATETAB(n, 2, 1) = -7.0f;                   // the momentum transfer after it
  }
  workjexi2.IRNUM = 1;
  workjexi1.ISPECNUM(1) = 11;
  workjexd1.RATEA(1) = 0.0;
  int first = 1;
  te_update(first);
  int checked = 0;
  for (int i = 1; i <= kNodes; ++i) {
    if (workjexi1.IPLASMA(i, 2) != 1) continue;
    TableBracket b;
    const float k = efinboltz(b, static_cast<float>(vok_electron_temperature.TEFL(i, 2)), 11, 2, 1);
    EXPECT_EQ(vok_electron_rates.RATEE(i, 2, 1), static_cast<float>(static_cast<double>(k) * workchemd3.DEN(i, 2, 1)))
        << "node " << i;
    ++checked;
  }
  EXPECT_EQ(checked, kNodes - 2);
  EXPECT_NE(vok_electron_rates.RATEE(2, 2, 1), vok_electron_rates.RATEE(kNodes / 2, 2, 1));
}

// A source that is not a number at one plasma node: the update as written
// carries the NaN into the solid nodes beside it (0 NaN is NaN), also where
// the sweeps after the first leave those nodes out.
TEST_F(Conduction, ANotANumberSourceReachesTheSolidNodesBesideIt) {
  workkinrates.POWHEAT(11, 2) = std::nanf("");
  int first = 1;
  te_update(first);
  EXPECT_TRUE(std::isnan(vok_electron_temperature.TEFL(11, 2)));
  EXPECT_TRUE(std::isnan(vok_electron_temperature.TEFL(11, 1))) << "the solid node below kept " << vok_electron_temperature.TEFL(11, 1);
  EXPECT_TRUE(std::isnan(vok_electron_temperature.TEFL(11, 3)));
}

TEST_F(Conduction, RedBlackRelaxationDoesNotDependOnTheThreadCount) {
  workjexi4.IPARALLEL_OPENMP = 1;
  const int saved = omp_get_max_threads();
  std::vector<double> one, three;
  for (int threads : {1, 3}) {
    for (int i = 0; i <= kNodes + 1; ++i)
      for (int j = 0; j <= 4; ++j) vok_electron_temperature.TEFL(i, j) = kT0;
    omp_set_num_threads(threads);
    int first = 1;
    te_update(first);
    auto& out = threads == 1 ? one : three;
    for (int i = 1; i <= kNodes; ++i) out.push_back(vok_electron_temperature.TEFL(i, 2));
  }
  omp_set_num_threads(saved);
  EXPECT_EQ(one, three);
  const double L = (kNodes - 1) * kH, x = L / 2;
  EXPECT_NEAR(one[kNodes / 2], kT0 + kP * x * (L - x) / (2.0 * kKappa), 2e-3);
}

// Rate tables with two reaction columns on the grid 1, 2, 4 eV.
class TableRates : public ChargedBox {
 protected:
  void SetUp() override {
    ChargedBox::SetUp();
    box(4, 1, 0.1, false);
    Quenorworki& qi = quenorworki;
    Quenorworkr& r = quenorworkr;
    qi.IENBOLTZ = 3;
    qi.IRSBOLTZ = 2;
    qi.ISPBOLTZ(1) = 11;
    qi.ISPBOLTZ(2) = 12;
    const float te[3] = {1.0f, 2.0f, 4.0f}, l1[3] = {-10.0f, -9.0f, -8.5f}, l2[3] = {-35.0f, -34.0f, -33.0f};
    for (int n = 1; n <= 3; ++n) {
      r.TEBOLTZ(n, 1) = te[n - 1];
      r.RATETAB(n, 1, 1) = l1[n - 1];
      r.RATETAB(n, 2, 1) = l2[n - 1];
    }
    workjexi2.IRNUM = 3;
    workjexi1.ISPECNUM(1) = 11;
    workjexi1.ISPECNUM(2) = 12;
    workjexi1.ISPECNUM(3) = 11;
    workjexd1.RATEA(3) = 1.0e-10;  // a fixed-rate reaction: never touched
    vok_electron_rates.RATEE(2, 1, 3) = 42.0f;
    for (int i = 1; i <= 4; ++i) workchemd3.DEN(i, 1, 1) = 1.0e10;
  }
};

TEST_F(TableRates, InterpolateInTemperatureClampAtTheEndsAndFloorTheRate) {
  auto& TEL = vok_electron_temperature.TEFL;
  TEL(1, 1) = 0.5;  // below the grid
  TEL(2, 1) = 3.0;  // between 2 and 4 eV
  TEL(3, 1) = 9.0;  // above
  TEL(4, 1) = 3.0;
  workjexi1.IPLASMA(4, 1) = 0;
  vok_electron_rates.RATEE(4, 1, 1) = 7.0f;  // a solid node keeps its value after the first call
  efinboltz_source();
  const auto& RATEE = vok_electron_rates.RATEE;
  EXPECT_FLOAT_EQ(RATEE(1, 1, 1), 1.0e-10f * 1.0e10f);
  EXPECT_FLOAT_EQ(RATEE(2, 1, 1), std::pow(10.0f, -9.0f + 0.5f * 0.5f) * 1.0e10f);
  EXPECT_FLOAT_EQ(RATEE(3, 1, 1), std::pow(10.0f, -8.5f) * 1.0e10f);
  EXPECT_FLOAT_EQ(RATEE(2, 1, 2), 1.0e-30f * 1.0e10f);  // log rate below -30
  EXPECT_EQ(RATEE(2, 1, 3), 42.0f);
  EXPECT_EQ(RATEE(4, 1, 1), 0.0f);  // cleared at the first call, not plasma since
  vok_electron_rates.RATEE(4, 1, 1) = 7.0f;
  efinboltz_source();
  EXPECT_EQ(RATEE(4, 1, 1), 7.0f);
  // The power loss uses the same bracketing.
  quenorworkr.PLOSSLOG(1, 1) = -9.0f;
  quenorworkr.PLOSSLOG(2, 1) = -8.0f;
  quenorworkr.PLOSSLOG(3, 1) = -7.0f;
  EXPECT_FLOAT_EQ(efinboltz_powerloss(3.0f, 1), std::pow(10.0f, -7.5f));
  EXPECT_FLOAT_EQ(efinboltz_powerloss(0.1f, 1), 1.0e-9f);
}

TEST_F(TableRates, EveryReactionEqualsItsOwnLookupAlsoAfterTheTablesAreRebuilt) {
  // The step brackets each node's temperature once for all its reactions;
  // each frequency must be the one the lookup of that reaction alone gives,
  // to the last bit, also when rebuilt tables carry the processes in
  // another order.
  auto& TEL = vok_electron_temperature.TEFL;
  const double temps[4] = {0.7, 1.37, 2.9, 3.999};
  for (int i = 1; i <= 4; ++i) TEL(i, 1) = temps[i - 1];
  for (int i = 1; i <= 4; ++i) workchemd3.DEN(i, 1, 1) = 3.3e9 * i;
  for (int rebuilt = 0; rebuilt < 2; ++rebuilt) {
    SCOPED_TRACE(rebuilt ? "columns swapped" : "first tables");
    if (rebuilt) {
      Quenorworkr& r = quenorworkr;
      std::swap(quenorworki.ISPBOLTZ(1), quenorworki.ISPBOLTZ(2));
      for (int n = 1; n <= 3; ++n) std::swap(r.RATETAB(n, 1, 1), r.RATETAB(n, 2, 1));
      r.RATETAB(2, 1, 1) = -33.5f;  // and a new value
    }
    efinboltz_source();
    for (int i = 1; i <= 4; ++i)
      for (int reac = 1; reac <= 2; ++reac) {
        TableBracket b;
        const float k = efinboltz(b, static_cast<float>(TEL(i, 1)), workjexi1.ISPECNUM(reac), 2, 1);
        EXPECT_EQ(vok_electron_rates.RATEE(i, 1, reac), static_cast<float>(static_cast<double>(k) * workchemd3.DEN(i, 1, 1)))
            << "node " << i << " reaction " << reac;
      }
  }
}

TEST_F(TableRates, ManyReactionsOfANodeEachEqualTheirOwnLookup) {
  // More table reactions than one call looks up at a time: every frequency
  // is still its reaction's own lookup, in the reaction's own slot.
  const int reactions = 37;
  workjexi2.IRNUM = reactions;
  for (int r = 1; r <= reactions; ++r) {
    workjexi1.ISPECNUM(r) = r % 3 == 0 ? 12 : 11;
    workjexd1.RATEA(r) = 0.0;
  }
  quenorworkr.RATETAB(2, 2, 1) = -9.5f;  // the second process above the floor at 2 eV
  auto& TEL = vok_electron_temperature.TEFL;
  const double temps[4] = {0.7, 1.5, 2.0, 3.3};
  for (int i = 1; i <= 4; ++i) TEL(i, 1) = temps[i - 1];
  efinboltz_source();
  for (int i = 1; i <= 4; ++i)
    for (int reac = 1; reac <= reactions; ++reac) {
      TableBracket b;
      const float k = efinboltz(b, static_cast<float>(TEL(i, 1)), workjexi1.ISPECNUM(reac), 2, 1);
      ASSERT_EQ(vok_electron_rates.RATEE(i, 1, reac), static_cast<float>(static_cast<double>(k) * workchemd3.DEN(i, 1, 1)))
          << "node " << i << " reaction " << reac;
    }
  EXPECT_NE(vok_electron_rates.RATEE(3, 1, 3), vok_electron_rates.RATEE(3, 1, 1));
}

TEST_F(TableRates, OnePointTableGivesItsValue) {
  quenorworki.IENBOLTZ = 1;
  vok_electron_temperature.TEFL(1, 1) = 0.2;
  vok_electron_temperature.TEFL(2, 1) = 30.0;
  efinboltz_source();
  EXPECT_FLOAT_EQ(vok_electron_rates.RATEE(1, 1, 1), 1.0e-10f * 1.0e10f);
  EXPECT_FLOAT_EQ(vok_electron_rates.RATEE(2, 1, 1), 1.0e-10f * 1.0e10f);
}

TEST_F(TableRates, ReactionMissingFromTheTablesStopsTheRun) {
  workjexi1.ISPECNUM(2) = 99;
  ScratchDir dir;
  const std::string out = output_of_stop([] { efinboltz_source(); });
  EXPECT_NE(out.find("     Reaction number    2 in jex.dat has RC=0 and the "), std::string::npos) << out;
  EXPECT_NE(out.find("     electron impact special number    99 cannot be found"), std::string::npos) << out;
}

}  // namespace
}  // namespace duvo::test
