// Reaction rates and species sources: the sources of a charge-conserving
// mechanism conserve charge and every element (hence mass) at every node;
// the electron-ion collision frequency against the plasma formulary, the
// electron mobility against e/(m nu); the rate forms, the third body, the
// negative-ion limiter and the gas heating.
#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "chem/reaction_rates.h"
#include "kin_fixture.h"
#include "mechanism_run.h"
#include "potential_arrays.h"
#include "tarsel/tarsel_state.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc4.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexfields.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkinrates.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace ratesub_cases {

// CODATA 2018.
constexpr double kCharge = 1.602176634e-19;     // C
constexpr double kElectronMass = 9.1093837e-31;  // kg
constexpr double kEps0 = 8.8541878128e-12;       // F/m
constexpr double kPi = 3.14159265358979;

// Atoms of each species of the oxygen-argon mechanism, and standard atomic
// weights (IUPAC) of the elements.
const std::map<std::string, std::map<std::string, int>> kAtoms{
    {"E", {}},           {"AR", {{"Ar", 1}}},  {"AR*", {{"Ar", 1}}}, {"AR^", {{"Ar", 1}}},
    {"O2", {{"O", 2}}},  {"O2*", {{"O", 2}}},  {"O", {{"O", 1}}},    {"O-", {{"O", 1}}},
    {"O2^", {{"O", 2}}}, {"O^", {{"O", 1}}}};
const std::map<std::string, double> kAtomicWeight{{"Ar", 39.948}, {"O", 15.999}};

class Ratesub : public ::testing::Test {
 protected:
  void SetUp() override { test::hand_zone({"....", "....", ".ZZ."}, "ZQ"); }
  void TearDown() override { zero_state_blocks(); }

  int species(const std::string& name) const {
    for (int k = 1; k <= workjexi4.ISNUM; ++k)
      if (workjexc1.SPNAME(k) == name) return k;
    ADD_FAILURE() << name;
    return 1;
  }
  // The reaction flags of the kinetics set-up, and the plasma state: a
  // different density of every species at every node, gas at TGAS, electrons
  // at TE, electron-impact frequencies for every table-driven reaction; no
  // density in the solid.
  void plasma(double TGAS, double TE) {
    for (int r = 1; r <= workjexi2.IRNUM; ++r) {
      const int code = workjexi1.ISPECNUM(r);
      const bool none = workjexd1.RATEA(r) == 0.0 || (workjexd1.RATEB(r) == 0.0 && workjexd1.RATEC(r) == 0.0);
      workkini1.IRTYPE(r) = none ? 0 : (code > 0) - (code < 0);
    }
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        workchemd3.TGASN(i, j) = TGAS;
        vok_electron_temperature.TEFL(i, j) = TE;
        workglobal.TEKIN(i, j) = static_cast<float>(TE);
        workcfcharged.NUF(i, j) = 1.0e7f;
        for (int k = 1; k <= workjexi4.ISNUM; ++k)
          workchemd3.DEN(i, j, k) = workjexi1.IPLASMA(i, j) * 1.0e10 * (1.0 + 0.37 * k + 0.11 * i * j);
        for (int r = 1; r <= workjexi2.IRNUM; ++r) vok_electron_rates.RATEE(i, j, r) = 1.0e3f * static_cast<float>(r + i);
      }
  }
  void clear_sources() {
    for (int k = 1; k <= ISPECDIM; ++k)
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i) workkinrates.SRC(i, j, k) = 0.0;
  }
  // The rate loops over the whole rectangle, or over the node list of the
  // plasma nodes.
  void list_plasma_nodes(bool listed) {
    workjexi2.INODE_LIST = listed ? 1 : 0;
    int count = 0;
    if (listed)
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i)
          if (workjexi1.IPLASMA(i, j) == 1) {
            ++count;
            workjexi1.INODE(count) = i;
            workjexi1.JNODE(count) = j;
          }
    workjexi2.NNODE_PLASMA = count;
  }
  // Reads the oxygen-argon mechanism into the hand-made zone.
  void oxygen_argon() {
    std::memset(static_cast<void*>(&workjexi5), 0, sizeof workjexi5);
    std::memset(static_cast<void*>(&workjexc4), 0, sizeof workjexc4);
    const test::SiftRun run =
        test::run_siftit(test::read_file(test::source_path("tests/fixtures/mechanisms/o2_ar.dat")));
    ASSERT_EQ(run.status, 0) << run.report;
    workservicesi1.IESPEC = species("E");
  }
};

// Charge and every element balance at each node, plasma or not, for the
// oxygen-argon mechanism (electron impact, recombination, detachment,
// charge transfer and its reverse) with the negative-ion limiter at work.
TEST_F(Ratesub, SourcesConserveChargeAndMass) {
  oxygen_argon();
  if (HasFatalFailure()) return;
  plasma(450.0, 3.0);
  // The ambipolar limiter returns negative charge above the electron density.
  workkini1.IAMBI_ON = 1;
  workkind3.DTSTEP = 1.0e-9;
  workjexr5.XNEGLIM = 0.5f;
  workkini1.NNEGPART = 1;
  workkini1.INEGPART(species("O-")) = species("O");
  clear_sources();
  ratesub();

  double largest_rate = 0.0;
  int active = 0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      SCOPED_TRACE("node " + std::to_string(i) + "," + std::to_string(j));
      double charge = 0.0, scale = 0.0, mass = 0.0;
      std::map<std::string, double> atoms, atom_scale;
      for (int k = 1; k <= workjexi4.ISNUM; ++k) {
        const double s = workkinrates.SRC(i, j, k);
        charge += workjexi1.ICHARGE(k) * s;
        scale += std::abs(s);
        for (const auto& [element, n] : kAtoms.at(workjexc1.SPNAME(k).str())) {
          atoms[element] += n * s;
          atom_scale[element] += n * std::abs(s);
          mass += n * kAtomicWeight.at(element) * s;
        }
      }
      if (workjexi1.IPLASMA(i, j) == 0) {
        EXPECT_EQ(scale, 0.0) << "no reaction outside the plasma";
        continue;
      }
      ++active;
      EXPECT_GT(scale, 0.0);
      EXPECT_NEAR(charge, 0.0, 1e-13 * scale);
      EXPECT_NEAR(mass, 0.0, 1e-13 * 40.0 * scale);
      for (const auto& [element, n] : atoms) EXPECT_NEAR(n, 0.0, 1e-13 * atom_scale[element]) << element;
      for (int r = 1; r <= workjexi2.IRNUM; ++r) largest_rate = std::max(largest_rate, workkinrates.RATE(i, j, r));
    }
  EXPECT_EQ(active, 10);
  EXPECT_GT(largest_rate, 0.0);
  EXPECT_GT(workkinrates.NEGSUM(1, 1), 0.0) << "the limiter ran";
}

// With the electron Monte Carlo's harmonics (from iteration IHARMONIC on)
// the listed reaction's rate at the fluid's time is its mean plus twice the
// modulus of the tallied mean of source x exp(-i omega t) times
// cos(omega t + phase - pi), per electron; clipped at 0. A reaction not on
// the list, and an iteration before IHARMONIC, keep the mean.
TEST_F(Ratesub, ElectronImpactRateCarriesTheMonteCarloHarmonics) {
  oxygen_argon();
  if (HasFatalFailure()) return;
  plasma(450.0, 3.0);
  int r = 0, other = 0;
  for (int m = 1; m <= workjexi2.IRNUM; ++m) {
    if (workjexi1.ISPECNUM(m) == 305) r = m;
    if (workjexi1.ISPECNUM(m) == 303) other = m;
  }
  ASSERT_GT(r, 0);
  ASSERT_GT(other, 0);
  Workjexi2& i2 = workjexi2;
  i2.INUMBREACS = 1;
  i2.INHARMONICS = 1;
  workjexi3.IREACNUMB(1) = 305;
  workjexd1.FREQ = 13.56e6;
  workcfgas.TIMEKIN = 2.0e-6;
  workkind3.TCALL = 1.7e-8;
  const double T = 2.0e-6 + 1.7e-8, w = 2.0 * kPi * 13.56e6;
  const int e = workservicesi1.IESPEC;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      // Amplitudes around the mean source n_e RATEE: small at some nodes,
      // larger than the mean at others.
      const float a = 0.5f * static_cast<float>(i * j) * vok_electron_rates.RATEE(i, j, r);
      vok_cell_results.HARMSRC(i, j, 1, 1) = {0.6f * a, 0.8f * a};
      vok_cell_results.HARMPHA(i, j, 1, 1) = 1.3f * static_cast<float>(i) - 0.7f * static_cast<float>(j);
    }
  // The rates of reactions r and other at every node (i, j, 1 or 2).
  auto rates = [&](int ITER, int IHARMONIC) {
    i2.ITER = ITER;
    i2.IHARMONIC = IHARMONIC;
    clear_sources();
    ratesub();
    std::map<std::tuple<int, int, int>, double> out;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        out[{i, j, r}] = workkinrates.RATE(i, j, r);
        out[{i, j, other}] = workkinrates.RATE(i, j, other);
      }
    return [out](int i, int j, int m) { return out.at({i, j, m}); };
  };
  const auto plain = rates(3, 0);
  const auto before = rates(3, 4);
  const auto with = rates(4, 4);
  int clipped = 0, active = 0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      SCOPED_TRACE("node " + std::to_string(i) + "," + std::to_string(j));
      EXPECT_EQ(before(i, j, r), plain(i, j, r));
      EXPECT_EQ(with(i, j, other), plain(i, j, other));
      if (workjexi1.IPLASMA(i, j) == 0) continue;
      ++active;
      const double ne = workchemd3.DEN(i, j, e);
      const double targets = plain(i, j, r) / static_cast<double>(vok_electron_rates.RATEE(i, j, r)) * (ne + 1.0) / ne;
      const auto a = vok_cell_results.HARMSRC(i, j, 1, 1);
      const double harmonic = 2.0 * std::abs(std::complex<double>(a.real(), a.imag())) *
                              std::cos(w * T + vok_cell_results.HARMPHA(i, j, 1, 1) - kPi);
      const double per_electron = (vok_electron_rates.RATEE(i, j, r) + harmonic) / (ne + 1.0);
      clipped += per_electron < 0.0;
      EXPECT_NEAR(with(i, j, r), std::max(per_electron, 0.0) * ne * targets, 1.0e-5 * plain(i, j, r) * (1.0 + 2.0 * i * j));
    }
  EXPECT_EQ(active, 10);
  EXPECT_GT(clipped, 0) << "the fixture reaches below zero somewhere";
  EXPECT_LT(clipped, active);
}

// Pulsed coils: at the start of the period every coil set is off, and the
// sources gain the floor the field solver's pulse stage set, electrons at
// COILPULSE_XNEMIN / COILPULSE_TPERIOD and the positive ions the same
// charge in all; half a period on, the coils are on and no floor is added.
TEST_F(Ratesub, AfterglowOfPulsedCoilsAddsTheFloorOfThePulseStage) {
  oxygen_argon();
  if (HasFatalFailure()) return;
  plasma(450.0, 3.0);
  workjexi2.ITARSEL = 1;
  workjexi2.ICOILP = 1;
  workjexi2.ICOILPULSE = -4;
  Workjexr5& r5 = workjexr5;
  r5.COILPULSE_TPERIOD = 1.0e-3f;
  r5.COILPULSE_XNEMIN = 1.0e9f;
  const float times[] = {0.0f, 0.25f, 0.75f, 1.0f}, powers[] = {0.0f, 2.0f, 2.0f, 0.0f};
  for (int p = 1; p <= 4; ++p) {
    r5.COILPULSE_TTAB(1, p) = times[p - 1];
    r5.COILPULSE_PTAB(1, p) = powers[p - 1];
  }
  std::vector<std::vector<double>> src;
  for (const int ITER : {1, 2}) {
    workjexi2.ITER = ITER;
    workcfgas.TIMEKIN = ITER == 1 ? 0.0 : 0.5e-3;  // coils off, then on
    coil_pulse_factors();
    clear_sources();
    ratesub();
    src.emplace_back();
    for (int k = 1; k <= workjexi4.ISNUM; ++k) src.back().push_back(workkinrates.SRC(2, 2, k));
  }
  const double expected_floor = 1.0e9 / 1.0e-3;
  double ions = 0.0;
  for (int k = 1; k <= workjexi4.ISNUM; ++k) {
    const double added = src[0][static_cast<std::size_t>(k - 1)] - src[1][static_cast<std::size_t>(k - 1)];
    if (k == workservicesi1.IESPEC)
      EXPECT_NEAR(added, expected_floor, 1e-6 * expected_floor);
    else if (workjexi1.ICHARGE(k) > 0)
      ions += workjexi1.ICHARGE(k) * added;
    else
      EXPECT_EQ(added, 0.0) << workjexc1.SPNAME(k).str();
  }
  EXPECT_NEAR(ions, expected_floor, 1e-6 * expected_floor);
}

// The same sources on one thread and on three: the additions at a node do
// not depend on the thread count.
TEST_F(Ratesub, SourcesDoNotDependOnTheThreadCount) {
  oxygen_argon();
  if (HasFatalFailure()) return;
  plasma(300.0, 2.0);
  const int threads = omp_get_max_threads();
  std::vector<double> one;
  for (int t : {1, 3}) {
    omp_set_num_threads(t);
    clear_sources();
    ratesub();
    std::vector<double> got;
    for (int k = 1; k <= workjexi4.ISNUM; ++k)
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i) got.push_back(workkinrates.SRC(i, j, k));
    if (one.empty()) one = got;
    else EXPECT_EQ(got, one);
  }
  omp_set_num_threads(threads);
}

// Coulomb collisions against the plasma formulary: nu_ei = 2.91e-6 n lnL
// Te^-3/2 (cm^-3, eV) with Lambda = 12 pi n lambda_D^3 from the constants;
// electron mobility e/(m nu) with nu the Coulomb plus the neutral frequency.
TEST_F(Ratesub, ElectronCollisionFrequencyAndMobility) {
  struct Case {
    double te, n;
  };
  for (const Case c : {Case{3.0, 1.0e11}, Case{1.5, 1.0e9}, Case{10.0, 1.0e12}}) {
    SCOPED_TRACE(c.te);
    const double n_si = c.n * 1e6;
    const double lambda_d = std::sqrt(kEps0 * c.te / (n_si * kCharge));
    const double log_lambda = std::log(12.0 * kPi * n_si * lambda_d * lambda_d * lambda_d);
    const double nu = 2.91e-6 * c.n * log_lambda * std::pow(c.te, -1.5);
    EXPECT_NEAR(coulomb_collision_frequency(static_cast<float>(c.te), c.n, c.n), nu, 0.01 * nu);
  }
  // The floors: 1.5 eV and 1e9, 1e8 cm^-3.
  EXPECT_EQ(coulomb_collision_frequency(0.1f, 0.0, 0.0), coulomb_collision_frequency(1.5f, 1.0e9, 1.0e8));

  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "E";
  workjexc1.SPNAME(2) = "AR^";
  workjexi1.ICHARGE(1) = -1;
  workjexi1.ICHARGE(2) = 1;
  workservicesi1.IESPEC = 1;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      workglobal.TEKIN(i, j) = 3.0f;
      workcfcharged.NUF(i, j) = 5.0e7f;
      workchemd3.DEN(i, j, 1) = 1.0e11;
      workchemd3.DEN(i, j, 2) = 1.0e11;
    }
  ratesub();
  const double nu_ei = workkinrates.COLEI(2, 2);
  EXPECT_NEAR(workchemd3.COLFREQ_SP(2, 2, 1), 5.0e7 + nu_ei, 1.0);
  const double mobility = kCharge / (kElectronMass * (5.0e7 + nu_ei)) * 1e4;
  EXPECT_NEAR(workchemr1.XMOBZ(2, 2, 1), mobility, 0.002 * mobility);
  EXPECT_EQ(workchemr1.XMOBR(2, 2, 1), workchemr1.XMOBZ(2, 2, 1));
  EXPECT_DOUBLE_EQ(workkinrates.DENIONQ(2, 2), 1.0e11);
}

// The rate forms: a constant, Arrhenius in the gas temperature referred to
// 298 K, Arrhenius in the electron temperature (floored at 0.01 eV).
TEST_F(Ratesub, RateForms) {
  struct Case {
    int form;
    double a, b, c, tgas, te, expected;
  };
  const std::vector<Case> cases{
      {0, 2.0e-11, -0.5, 100.0, 600.0, 3.0, 2.0e-11},
      {1, 2.0e-11, -0.5, 0.0, 596.0, 3.0, 2.0e-11 / std::sqrt(2.0)},
      {1, 1.0e-10, 0.0, 1000.0, 500.0, 3.0, 1.0e-10 * std::exp(-2.0)},
      {-1, 2.2e-8, -0.5, 0.0, 300.0, 4.0, 1.1e-8},
      {-1, 1.0e-9, 0.0, 0.05, 300.0, 1.0e-4, 1.0e-9 * std::exp(-5.0)},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(rate_coefficient(c.form, c.a, c.b, c.c, c.tgas, c.te), c.expected) << c.form << " " << c.tgas;
  // At 300 K the equilibrium factor is exp(Q0/300) (7.3402e21/300)^n.
  EXPECT_DOUBLE_EQ(equilibrium_factor(300.0, 600.0, 5.0, 7.0, 1), std::exp(2.0) * 7.3402e21 / 300.0);
}

// Three-body recombination O + O + M > O2 + M: "M" stands for the heavy
// species while the rate is formed and is zero afterwards; the heating
// reaction deposits its energy as gas heating power.
TEST_F(Ratesub, ThirdBodyAndGasHeating) {
  const std::vector<std::string> names{"E", "O", "O2", "M"};
  workjexi4.ISNUM = 4;
  for (int k = 1; k <= 4; ++k) workjexc1.SPNAME(k) = names[static_cast<std::size_t>(k - 1)];
  workjexi1.ICHARGE(1) = -1;
  workservicesi1.IESPEC = 1;
  workkini1.IMSPEC = 4;
  workjexi2.IRNUM = 1;
  workjexd1.RATEA(1) = 1.0e-33;
  workjexi1.NRXREAC(1) = 3;
  workjexi1.NRXPEND(1) = 7;
  for (const auto& [slot, sp] : std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 4}, {6, 3}, {7, 4}})
    workjexi1.IRXSPEC(slot, 1) = sp;
  workjexi4.NHEATFL = 1;
  workjexi1.IHEATRX(1) = 1;
  workjexr2.HEATE(1) = 5.0f;  // eV per event
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      workchemd3.TGASN(i, j) = 300.0;
      workchemd3.DEN(i, j, 1) = 1.0e9;
      workchemd3.DEN(i, j, 2) = 1.0e14;
      workchemd3.DEN(i, j, 3) = 1.0e15;
    }
  clear_sources();
  ratesub();
  const double rate = 1.0e-33 * 1.0e14 * 1.0e14 * 1.1e15;
  EXPECT_NEAR(workkinrates.RATE(1, 1, 1), rate, 1e-12 * rate);
  EXPECT_EQ(workchemd3.DEN(1, 1, 4), 0.0);
  EXPECT_NEAR(workkinrates.SRC(1, 1, 2), -2.0 * rate, 1e-12 * rate);
  EXPECT_NEAR(workkinrates.SRC(1, 1, 3), rate, 1e-12 * rate);
  EXPECT_EQ(workkinrates.SRC(1, 1, 4), 0.0);
  EXPECT_NEAR(workkinrates.POWHEAT(1, 1), rate * 5.0 * kCharge, 1e-3 * rate * 5.0 * kCharge);
  // A solid node: no rate, no heating.
  EXPECT_EQ(workkinrates.RATE(2, 1, 1), 0.0);
  EXPECT_EQ(workkinrates.POWHEAT(2, 1), 0.0f);
}


// The rate of reaction r at node (i, j) formed the plain way: its coefficient
// at the node's gas and electron temperatures, times the plasma flag, times
// the density of every reactant in slot order.
double plain_own_rate(int r, int i, int j) {
  const int form = workkini1.IRTYPE(r);
  const double te = form == -1 ? vok_electron_temperature.TEFL(i, j) : 0.0;
  double rate = rate_coefficient(form, workjexd1.RATEA(r), workjexd1.RATEB(r), workjexd1.RATEC(r),
                                 workchemd3.TGASN(i, j), te) *
                static_cast<double>(workjexi1.IPLASMA(i, j));
  for (int s = 1; s <= std::min(workjexi1.NRXREAC(r), 5); ++s) {
    const int sp = workjexi1.IRXSPEC(s, r);
    if (sp >= 1 && sp <= workjexi4.ISNUM) rate *= workchemd3.DEN(i, j, sp);
  }
  return rate;
}

// The coefficients in the gas temperature are kept between calls: the rates
// equal the plain ones to the bit at every node, also after the gas
// temperature moves at one node, at every node, and after a constant of a
// reaction changes (a stale coefficient would show at once).
TEST_F(Ratesub, KeptGasTemperatureRatesFollowTheirInputs) {
  oxygen_argon();
  if (HasFatalFailure()) return;
  plasma(450.0, 3.0);
  std::vector<int> gas_form;
  for (int r = 1; r <= workjexi2.IRNUM; ++r)
    if (workjexd1.RATEA(r) != 0.0 && workjexi1.ISPECNUM(r) > 0 && workjexd1.RATEB(r) != 0.0) {
      ASSERT_EQ(workkini1.IRTYPE(r), 1);
      gas_form.push_back(r);
    }
  ASSERT_GE(gas_form.size(), 3u) << "the mechanism has reactions in the gas temperature";
  const int r0 = gas_form.front();
  const auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    clear_sources();
    ratesub();
    for (int r = 1; r <= workjexi2.IRNUM; ++r) {
      if (workjexd1.RATEA(r) == 0.0) continue;
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i)
          ASSERT_EQ(workkinrates.RATE(i, j, r), plain_own_rate(r, i, j)) << "reaction " << r << " node " << i << "," << j;
    }
  };
  check("first call");
  const double before = workkinrates.RATE(2, 3, r0);
  ASSERT_GT(before, 0.0) << "node (2, 3) is a plasma node";
  check("same state again");
  workchemd3.TGASN(2, 3) = 600.0;
  check("one node warmer");
  EXPECT_NE(workkinrates.RATE(2, 3, r0), before);
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) workchemd3.TGASN(i, j) = 300.0 + 10.0 * i + j;
  check("every node moved");
  workjexd1.RATEB(r0) = -1.5;
  check("a temperature exponent changed");
  workjexd1.RATEA(r0) *= 2.0;
  check("a constant changed");
}

// The electron-impact rates over the rectangle and over a node list: the
// frequency per electron from the electron modules, divided by n_e + 1 and
// multiplied back by the density of every reactant (each factor with the
// plasma flag), to the bit.
TEST_F(Ratesub, ElectronImpactRatesAreThePlainProducts) {
  oxygen_argon();
  if (HasFatalFailure()) return;
  plasma(450.0, 3.0);
  const int e = workservicesi1.IESPEC;
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "node list" : "rectangle");
    list_plasma_nodes(listed);
    clear_sources();
    ratesub();
    int checked = 0;
    for (int r = 1; r <= workjexi2.IRNUM; ++r) {
      if (workjexd1.RATEA(r) != 0.0) continue;
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i) {
          if (listed && workjexi1.IPLASMA(i, j) != 1) continue;
          const double plasma = workjexi1.IPLASMA(i, j);
          double rate = static_cast<double>(vok_electron_rates.RATEE(i, j, r)) / (workchemd3.DEN(i, j, e) + 1.0) * plasma;
          for (int s = 1; s <= std::min(workjexi1.NRXREAC(r), 5); ++s) {
            const int sp = workjexi1.IRXSPEC(s, r);
            if (sp >= 1 && sp <= workjexi4.ISNUM) rate *= workchemd3.DEN(i, j, sp) * plasma;
          }
          EXPECT_EQ(workkinrates.RATE(i, j, r), rate) << "reaction " << r << " node " << i << "," << j;
          ++checked;
        }
    }
    EXPECT_GT(checked, 100);
  }
}

// The source kernel gives each node the sum of its terms in their order, as
// a loop over the terms at one node would: rows of every length that takes
// the blocks of 8, 4, 2 and single nodes, with losses and gains mixed so
// that the order shows in the last bits.
TEST(ReactionSourceTerms, EachNodeSumsItsTermsInOrder) {
  constexpr int kRow = 19, kRates = 5;
  std::vector<double> rates(static_cast<std::size_t>(kRates * 32));
  for (std::size_t n = 0; n < rates.size(); ++n) rates[n] = std::ldexp(1.0 + 0.1 * static_cast<double>(n % 7), static_cast<int>(n % 45) - 20);
  std::vector<SourceTerm> terms;
  for (int t = 0; t < 9; ++t) terms.push_back({rates.data() + 32 * (t % kRates), t % 3 != 1});
  for (int n = 0; n <= kRow; ++n) {
    SCOPED_TRACE(n);
    for (const std::ptrdiff_t offset : {std::ptrdiff_t{0}, std::ptrdiff_t{3}}) {
      std::vector<double> src(static_cast<std::size_t>(n)), plain;
      for (int i = 0; i < n; ++i) src[static_cast<std::size_t>(i)] = 1.0e-3 * (i + 1);
      plain = src;
      for (int i = 0; i < n; ++i)
        for (const SourceTerm& t : terms) {
          const double r = t.rate[offset + i];
          plain[static_cast<std::size_t>(i)] = t.loss ? plain[static_cast<std::size_t>(i)] - r : plain[static_cast<std::size_t>(i)] + r;
        }
      add_source_terms(src, terms, offset);
      for (int i = 0; i < n; ++i) EXPECT_EQ(src[static_cast<std::size_t>(i)], plain[static_cast<std::size_t>(i)]) << i;
    }
  }
}

// The species sources of the mechanism on top of sources already present,
// over the rectangle and over a node list: at every node each species gains
// the rates of its reactions in reaction and slot order, to the last bit.
TEST_F(Ratesub, SpeciesSourcesFollowReactionAndSlotOrder) {
  oxygen_argon();
  if (HasFatalFailure()) return;
  plasma(450.0, 3.0);
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "node list" : "rectangle");
    list_plasma_nodes(listed);
    std::vector<double> start;
    for (int k = 1; k <= ISPECDIM; ++k)
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i) workkinrates.SRC(i, j, k) = 1.0e9 * std::sin(1.0 + k + 3 * i + 7 * j);
    for (int k = 1; k <= workjexi4.ISNUM; ++k)
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i) start.push_back(workkinrates.SRC(i, j, k));
    ratesub();
    std::size_t n = 0;
    for (int k = 1; k <= workjexi4.ISNUM; ++k)
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i, ++n) {
          if (listed && workjexi1.IPLASMA(i, j) != 1) {
            EXPECT_EQ(workkinrates.SRC(i, j, k), start[n]) << "an unlisted node keeps its source";
            continue;
          }
          double sum = start[n];
          for (int r = 1; r <= workjexi2.IRNUM; ++r) {
            for (int s = 1; s <= std::min(workjexi1.NRXREAC(r), 5); ++s)
              if (workjexi1.IRXSPEC(s, r) == k) sum -= workkinrates.RATE(i, j, r);
            for (int s = 6; s <= std::min(workjexi1.NRXPEND(r), 10); ++s)
              if (workjexi1.IRXSPEC(s, r) == k) sum += workkinrates.RATE(i, j, r);
          }
          EXPECT_EQ(workkinrates.SRC(i, j, k), sum) << workjexc1.SPNAME(k).str() << " at " << i << "," << j;
        }
  }
}

}  // namespace
}  // namespace duvo
