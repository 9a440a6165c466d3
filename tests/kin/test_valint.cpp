// The kinetics set-up driver on whole start-up states: its order of steps,
// the RF step factor, the region and mole-fraction checks, and the initial
// densities of the bundled example against its conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chem/heavy_species.h"
#include "kin/kinetics.h"
#include "cf/temperature_step.h"
#include "kin_fixture.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjex_limits.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workvok.h"

namespace duvo {
namespace {

using test::Deck;

class Valint : public ::testing::Test {
 protected:
  void TearDown() override {
    zero_state_blocks();
    clear_call_trace();
  }
  // The set-up on the small chamber after the start-up, with options changed
  // by `options`.
  static test::StepRun set_up_with(const std::function<void()>& options) {
    test::start_up(test::kinetics_deck());
    if (::testing::Test::HasFatalFailure()) return {};
    options();
    return test::run_step([] { valint(workjexr1.DENS); });
  }
  test::ScratchDir dir_;
};

TEST_F(Valint, ExampleDensitiesHoldTheRequestedInventory) {
  test::prepare_example();
  if (HasFatalFailure()) return;
  test::set_deck_option("ITERATIONS", "0");
  if (HasFatalFailure()) return;
  test::start_up(Deck{}, false);
  if (HasFatalFailure()) return;
  const test::StepRun r = test::run_step([] { valint(workjexr1.DENS); });
  ASSERT_EQ(r.status, 0) << r.error << r.report;

  // 10 mTorr at 325 K; the mole fractions 1, 1e-6, 1e-6, 1e-6 of the deck
  // normalised to their sum.
  const double ngas = 9.654e18 * 0.010 / 325.0;
  const double sum = 1.0 + 3.0e-6;
  const auto& i1 = workjexi1;
  double volume = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) volume += i1.IPLASMA(i, j) * static_cast<double>(workjexr2.VOLC(i, j));
  const auto integral = [&](int s) {
    double n = 0.0;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i)
        n += i1.IPLASMA(i, j) * workchemd3.DEN(i, j, s) * static_cast<double>(workjexr2.VOLC(i, j));
    return n;
  };
  // Species order of the mechanism: AR, AR*, AR^, E.
  EXPECT_NEAR(integral(1) / (ngas / sum * volume), 1.0, 1e-6);
  EXPECT_NEAR(integral(2) / (ngas * 1.0e-6 / sum * volume), 1.0, 1e-6);
  EXPECT_NEAR(workkin2.INV1INIT(1) / ((ngas * (1.0 + 1.0e-6) / sum) * volume), 1.0, 1e-5);
  EXPECT_FLOAT_EQ(workkin2.INV0(1), workkin2.INV1INIT(1));
  // The ion and the electrons share one profile: neutral at every cell,
  // peaked near the requested initial density and zero outside the plasma.
  double peak = 0.0;
  for (int j = 0; j <= i1.IZBINS + 1; ++j)
    for (int i = 0; i <= i1.IRBINS + 1; ++i) {
      ASSERT_EQ(workchemd3.DEN(i, j, 3), workchemd3.DEN(i, j, 4)) << i << "," << j;
      if (i >= 1 && i <= i1.IRBINS && j >= 1 && j <= i1.IZBINS && i1.IPLASMA(i, j) == 0) {
        ASSERT_EQ(workchemd3.DEN(i, j, 3), 0.0) << i << "," << j;
      }
      peak = std::max(peak, workchemd3.DEN(i, j, 3));
    }
  EXPECT_GT(peak, 0.5e11);
  EXPECT_LE(peak, 1.0e11);
}

// The steps of the set-up and their gates, as the call trace shows them.
TEST_F(Valint, StepsRunInTheirOrderWhenTheirOptionIsOn) {
  const std::vector<std::string> base{"valint",   "set_stencil",         "inittemp",     "set_flow",
                                      "set_density", "compute_pressure(1)", "set_areamesh", "set_conduct",
                                      "initbias", "set_transdata",       "set_dtskin"};
  struct Case {
    const char* name;
    std::function<void()> options;
    std::vector<std::string> expected;
  };
  auto with = [&](std::size_t after, std::vector<std::string> extra) {
    std::vector<std::string> v = base;
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(after), extra.begin(), extra.end());
    return v;
  };
  const std::vector<Case> cases{
      {"defaults", [] {}, base},
      {"Monte Carlo electrons and statistics",
       [] {
         workjexi2.IPCMC = 1;
         workjexi2.IMATSTATS = 1;
         workjexc3.CMATSTATS(1) = "W";
         workjexi2.IPCMCSPEC = 1;
         workjexc1.CPCMCSPEC(1) = "E";
       },
       with(1, {"calc_mat_area"})},
      {"material temperatures", [] { workjexi2.ITEMPMAT = 1; }, with(3, {"find_ionpot"})},
      {"cosine profile", [] { workjexi2.IUNIFORM = 1; }, with(5, {"smoothkin", "smoothkin", "chargen(0)"})},
      {"sputtering",
       [] {
         workjexi2.ISPUTTER = 1;
         workjexi2.ISPUTSPECS = 1;
         workjexc1.CSPUTSPEC(1) = "AR";
         workjexc3.CSPUTMAT(1) = "X";  // no target in the mesh: no locations to hold
       },
       with(10, {"findsploc"})},
      {"implicit electrons", [] { workjexi4.IEIMPLICIT = 1; }, with(11, {"set_eimplicit"})},
      {"full wave", [] { workjexi2.IMAXWELL = 1; }, with(11, {"set_maxwell", "geomjex_maxwell"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::StepRun r = set_up_with(c.options);
    ASSERT_EQ(r.status, 0) << r.error << r.report;
    EXPECT_EQ(call_trace(), c.expected);
  }
}

// With an RF bias the kinetics span is a whole number of RF phases ITRF.
TEST_F(Valint, RfFactorRisesToAWholeMultipleOfTheRfPhases) {
  struct Case {
    int irie;
    float rffac;
    int itrf;
    float expected;
  };
  for (const Case c : {Case{1, 2.5f, 1, 3.0f}, Case{1, 3.0f, 1, 3.0f}, Case{-2, -2.0f, 1, 2.0f},
                       Case{1, 7.0f, 4, 8.0f}, Case{1, 8.0f, 4, 8.0f}, Case{0, 2.5f, 1, 2.5f}}) {
    SCOPED_TRACE(c.rffac);
    const test::StepRun r = set_up_with([&] {
      workjexi2.IRIE = c.irie;
      workjexr5.RFFAC = c.rffac;
      workjexi2.ITRF = c.itrf;
    });
    ASSERT_EQ(r.status, 0) << r.error << r.report;
    EXPECT_EQ(workjexr5.RFFAC, c.expected);
  }
}

// Set-up errors are reported (the report only) and the run stops with
// status 1 after every step has run.
TEST_F(Valint, SetUpErrorsStopTheRunAfterAllSteps) {
  struct Case {
    const char* name;
    std::function<void()> options;
    std::vector<std::string> block;
  };
  const std::vector<Case> cases{
      {"no gas temperature", [] { workjexr2.TGAS(1) = 0.0f; }, {"     ***** TGAS=0 FOR REGION  1 *****"}},
      {"species without a mole fraction", [] { workjexr1.XMOLE_NAM(2, 1) = 0.0f; },
       {"", "     **** INITIAL MOLE FRACTION FOR AR^        = 0. ***"}},
      {"ambipolar model without a positive species",
       [] {
         workjexi4.IAMBI = 1;
         workjexi4.IAMBI1 = 5;
         workjexi1.ICHARGE(2) = 0;
       },
       {"", "     **** COULD NOT FIND A POSITIVE SPECIES. ****"}},
      {"dust transport without dust",
       [] {
         workjexi2.IDTS = 1;
         workjexi2.ITERATIONS = 3;
       },
       {"", "", "     ***ERROR***", "     DID NOT FIND SPECIES DUST SPECIES \"DU\"."}},
      {"too many beam volume sources", [] { workjexi2.NHEATEB = IEBVOLDIM + 1; },
       {"", "     **** NHEATEB =    26 > IEBVOLDIM =  25: TOO MANY ELECTRON-BEAM VOLUME SOURCES ****"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::StepRun r = set_up_with(c.options);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(test::has_block(r.report, c.block)) << r.report;
    EXPECT_EQ(call_trace().back(), "set_dtskin") << "every step ran before the stop";
    EXPECT_EQ(r.terminal, "");
  }
}

// The hand-over to the heavy-species temperature equations: the set-up marks
// the species that carry an equation of their own (in the temperature
// averages and transported) and the metal nodes; the gas temperature update
// then solves for the steady temperature of electron-heated argon, the metal
// walls keeping their temperature and taking all the heat through their
// faces (the dielectric window and wafer take none).
TEST_F(Valint, TemperatureEquationsRunOnTheSpeciesAndWallsOfTheSetUp) {
  struct Case {
    const char* name;
    std::function<void()> options;
    std::array<int, 3> itempeq;  // AR, AR^, E
  };
  const std::vector<Case> cases{
      {"the ion listed in CNOTEMP",
       [] {
         workjexi2.INOTEMP = 1;
         workjexc1.CNOTEMP(1) = "AR^";
       },
       {1, 0, 0}},
      {"argon not transported", [] { workjexi5.ITRANSP(1) = 0; }, {0, 1, 0}},
      {"every transported heavy species", [] { workjexi2.NMOM = workjexi2.NERG = 1; }, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::StepRun r = set_up_with(c.options);
    ASSERT_EQ(r.status, 0) << r.error << r.report;
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(workkini1.ITEMPEQ(s), c.itempeq[static_cast<std::size_t>(s - 1)]) << s;
  }

  // The metal nodes: those of the walls Z and the substrate S.
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      std::string code = "plasma";
      for (int m = 1; m <= workjexi3.IMATS; ++m)
        if (workjexi3.IMATSA(m) == workjexi3.IMESH(i, j)) code = workjexc3.CMATSA(m).str();
      EXPECT_EQ(workkini1.IMETALC(i, j), code == "Z" || code == "S" ? 1 : 0) << i << "," << j << " " << code;
    }

  // Electrons of 3 eV and 1e10 cm^-3 heat the argon through the exchange
  // coefficient, at the elastic power ELHEAT n_e n (e Te - kB T) that they
  // lose (3 (m_e / M) nu_m n_e (e Te - kB T)); argon conducts with itself (the pair counts at the
  // threshold) but exchanges with no species (that needs more), so the step
  // solves for the steady state.
  ASSERT_EQ(workkini1.ITEMPEQ(1), 1);
  workjexi2.ITER = 1;
  coeffs();  // the pair cross sections
  constexpr double ne = 1.0e10, te = 3.0;
  constexpr float xke = 3.0e-10f;
  vok_electron_rates.ELHEAT(1, 1) = xke;
  workkind3.XMOLFR(1) = 0.25;
  workkind3.XMOLFR(2) = 0.0;
  workjexd2.XMOLEF_TG = 0.5;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      workchemd3.DEN(i, j, 3) = ne * i1.IPLASMA(i, j);
      vok_electron_temperature.TEFL(i, j) = te;
    }
  for (int k = 1; k <= 3; ++k)
    for (int j = 0; j <= i1.IZBINS + 1; ++j)
      for (int i = 0; i <= i1.IRBINS + 1; ++i) workglobal.TSPECOLD(i, j, k) = workcfgas.TSPEC(i, j, k);
  int times = 1;
  tgasupdate(times);

  const auto& T = workcfgas.TSPEC;
  const Workkind1& k1 = workkind1;
  const Workglobal& g = workglobal;
  const double e = 1.6022e-19, kB = 1.3807e-23;
  double heat = 0.0, to_walls = 0.0, peak = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) != 1) {
        EXPECT_EQ(T(i, j, 1), 300.0) << i << "," << j;  // every wall holds the material temperature
        continue;
      }
      const double V = static_cast<double>(workjexr2.VOLC(i, j));
      const double t = T(i, j, 1);
      heat += xke * ne * workchemd3.DEN(i, j, 1) * (e * te - kB * t) * V;
      peak = std::max(peak, t);
      // Every node that is not plasma is a wall, metal or not.
      const auto face = [&](int ii, int jj, float k, double factor) {
        if (i1.IPLASMA(ii, jj) != 1) to_walls += static_cast<double>(k) * factor * (t - T(ii, jj, 1)) * V;
      };
      face(i + 1, j, g.TCONDR(i, j), k1.CONDW_IP(i, j));
      face(i - 1, j, g.TCONDR(i - 1, j), k1.CONDW_IM(i, j));
      face(i, j + 1, g.TCONDZ(i, j), k1.CONDW_JP(i, j));
      face(i, j - 1, g.TCONDZ(i, j - 1), k1.CONDW_JM(i, j));
    }
  EXPECT_GT(peak, 301.0);
  EXPECT_LT(peak, 400.0);
  EXPECT_NEAR(to_walls / heat, 1.0, 0.01);
  // The average gas temperature follows, and the electrons take it.
  EXPECT_DOUBLE_EQ(workchemd3.TGASN(5, 4), T(5, 4, 1));
}

}  // namespace
}  // namespace duvo
