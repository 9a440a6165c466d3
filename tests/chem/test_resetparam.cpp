// End-of-call bookkeeping: the kept fields in the instantaneous and the
// averaging mode, the gross production and the positive ions' sum, the
// electron-impact sources (charge-conserving), the wafer fluxes and the kept
// face fields and sheath voltages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chem/heavy_species.h"
#include "chem/reaction_rates.h"
#include "kin_fixture.h"
#include "mechanism_run.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc4.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workkinrates.h"
#include "workservices.h"
#include "workvok.h"

namespace duvo {
namespace {

class Resetparam : public ::testing::Test {
 protected:
  void SetUp() override {
    test::hand_zone({"...", "..."}, "ZQ");
    std::memset(static_cast<void*>(&workjexi5), 0, sizeof workjexi5);
    std::memset(static_cast<void*>(&workjexc4), 0, sizeof workjexc4);
    const test::SiftRun run =
        test::run_siftit(test::read_file(test::source_path("tests/fixtures/mechanisms/o2_ar.dat")));
    ASSERT_EQ(run.status, 0) << run.report;
    for (int k = 1; k <= workjexi4.ISNUM; ++k)
      if (workjexc1.SPNAME(k) == "E") workservicesi1.IESPEC = k;
    workjexi4.IVOK = -1;
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) {
        workchemd3.TGASN(i, j) = 300.0;
        vok_electron_temperature.TEFL(i, j) = 2.5;
        workglobal.DENAVE(i, j, 1) = 7.0;
        workglobal.FLUXRAVE(i, j, 1) = 8.0;
        workkind1.RATEAVE(i, j, 1) = 9.0;
        for (int k = 1; k <= workjexi4.ISNUM; ++k) {
          workchemd3.DEN(i, j, k) = 1.0e10 * (1.0 + 0.3 * k + 0.1 * i + 0.2 * j);
          workfluidcircuit.FLUXR(i, j, k) = 1.0e14 * k;
          workfluidcircuit.FLUXZ(i, j, k) = -2.0e14 * k;
        }
        for (int r = 1; r <= workjexi2.IRNUM; ++r) vok_electron_rates.RATEE(i, j, r) = 1.0e4f * static_cast<float>(r);
      }
    workpotential.RHO(2, 1) = 3.0;
    workglobal.RHOAVE(2, 1) = 5.0;
    ratesub();
  }
  void TearDown() override { zero_state_blocks(); }
};

// Outside the averaging mode the kept fields are the present ones; SRC ends
// holding gross production, whose positive-ion sum is kept on its own; the
// electron-impact sources conserve charge.
TEST_F(Resetparam, InstantaneousKeptFieldsAndSources) {
  const double rate_before = workkinrates.RATE(2, 2, 1);
  resetparam();
  const auto& kept = workkinkept;
  EXPECT_EQ(kept.DENLAST4(2, 1, 3), static_cast<float>(workchemd3.DEN(2, 1, 3)));
  EXPECT_EQ(kept.FLUXRAVE(3, 2, 4), 4.0e14);
  EXPECT_EQ(kept.FLUXZAVE(3, 2, 4), -8.0e14);
  EXPECT_EQ(kept.TELAVE(1, 1), 2.5);
  EXPECT_FLOAT_EQ(kept.QDENS(2, 1), static_cast<float>(3.0 * 8.85e-14));
  EXPECT_EQ(workkinrates.RATE(2, 2, 1), rate_before);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      double positive = 0.0, charge = 0.0, scale = 0.0;
      for (int k = 1; k <= workjexi4.ISNUM; ++k) {
        EXPECT_GE(workkinrates.SRC(i, j, k), 0.0) << "gross production";
        if (workjexi1.ICHARGE(k) > 0) positive += workkinrates.SRC(i, j, k);
        charge += workjexi1.ICHARGE(k) * static_cast<double>(kept.SRCEI(i, j, k));
        scale += std::abs(static_cast<double>(kept.SRCEI(i, j, k)));
      }
      EXPECT_GT(positive, 0.0);
      EXPECT_NEAR(kept.PRODPOS(i, j), positive, 1e-6 * positive);
      EXPECT_GT(scale, 0.0);
      EXPECT_NEAR(charge, 0.0, 1e-6 * scale);
    }
  // The density copy keeps its species slots only.
  EXPECT_EQ(kept.DENLAST4(1, 1, workjexi4.ISNUM + 1), 0.0f);
}

// The averaging mode (IRIE = -5 from iteration 5): the window averages are
// kept and replace the rates; the Boltzmann path without its own energy
// equation (IVOK = -1, ITEVOK = 0) keeps the previous electron temperature.
TEST_F(Resetparam, AveragingModeKeepsTheWindowAverages) {
  workjexi2.IRIE = -5;
  workkinkept.TELAVE(1, 1) = 1.25;
  struct Case {
    int ITER;
    bool averaged;
  };
  for (const Case c : {Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.ITER);
    workjexi2.ITER = c.ITER;
    resetparam();
    EXPECT_EQ(workkinkept.DENLAST4(1, 2, 1) == 7.0f, c.averaged);
    EXPECT_EQ(workkinkept.FLUXRAVE(1, 2, 1) == 8.0, c.averaged);
    EXPECT_EQ(workkinrates.RATE(1, 2, 1) == 9.0, c.averaged);
    EXPECT_FLOAT_EQ(workkinkept.QDENS(2, 1), static_cast<float>((c.averaged ? 5.0 : 3.0) * 8.85e-14));
    EXPECT_EQ(workkinkept.TELAVE(1, 1), c.averaged ? 1.25 : 2.5);
    workkinkept.TELAVE(1, 1) = 1.25;
  }
}

// Without reactions nothing is produced.
TEST_F(Resetparam, NoReactionsNoProduction) {
  workjexi2.IRNUM = 0;
  resetparam();
  for (int k = 1; k <= workjexi4.ISNUM; ++k) {
    EXPECT_EQ(workkinrates.SRC(2, 2, k), 0.0);
    EXPECT_EQ(workkinkept.SRCEI(2, 2, k), 0.0f);
  }
  EXPECT_EQ(workkinkept.PRODPOS(2, 2), 0.0f);
}

// Wafer fluxes: a neutral gets its convective plus thermal flux, an ion of
// the momentum equation the mean of its two fluxes, any other charged
// species its axial flux.
TEST(WaferFlux, ByKindOfSpecies) {
  struct Case {
    const char* name;
    bool mean, neutral;
    float expected;
  };
  for (const Case& c : {Case{"neutral", false, true, -4.0f + 1.5f}, Case{"ion with momentum", true, false, -3.0f},
                        Case{"ion, electron", false, false, -4.0f}})
    EXPECT_EQ(wafer_flux(-4.0, -2.0, 1.5, c.mean, c.neutral), c.expected) << c.name;
}

// The kept face fields always; the window sheath voltages once the sheath
// model runs and outside the averaging mode.
TEST(Ambipolar, KeepsFieldsAndSheathVoltages) {
  test::hand_zone({"..", ".."}, "Z");
  workpotential.EFR(1, 1) = 3.0;
  workpotential.EFZ(2, 2) = -4.0;
  workjexi3.NBNDPT = 2;
  workkinfluidin.VSHSUM(2) = 17.0f;
  struct Case {
    int ISHEATH, ITER, IRIE;
    float kept;
  };
  for (const Case c : {Case{0, 3, 0, 0.0f}, Case{4, 3, 0, 0.0f}, Case{2, 3, 3, 0.0f}, Case{2, 3, 0, 17.0f}}) {
    workkinkept.VSHLAST(2) = 0.0f;
    workjexi2.ISHEATH = c.ISHEATH;
    workjexi2.ITER = c.ITER;
    workjexi2.IRIE = c.IRIE;
    ambipolar();
    EXPECT_EQ(workkinkept.VSHLAST(2), c.kept) << c.ISHEATH << " " << c.IRIE;
    EXPECT_EQ(workkinkept.EFRLAST(1, 1), 3.0);
    EXPECT_EQ(workkinkept.EFZLAST(2, 2), -4.0);
  }
  zero_state_blocks();
}

}  // namespace
}  // namespace duvo
