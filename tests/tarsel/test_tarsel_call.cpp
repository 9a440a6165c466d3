// Whole calls of the inductive field solver on a small inductively coupled
// chamber: the first iteration's analytic plasma, the power delivered to the
// requested value, no coil set at all, the antenna circuit model over two
// iterations, and a second run in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cf/charged.h"
#include "common/errors.h"
#include "report_capture.h"
#include "rf_fixture.h"
#include "state_registry.h"
#include "tarsel/tarsel.h"
#include "tarsel/tarsel_state.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workkin.h"

#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workservices.h"

namespace duvo {
namespace {

using test::small_icp;
using test::window_power;

TEST(TarselCall, FirstIterationDepositsTheRequestedPowerInTheAnalyticPlasma) {
  test::ReportCapture report;
  small_icp();
  tarsel();
  EXPECT_NEAR(window_power(), 300.0f, 300.0f * 1e-4f);
  EXPECT_NEAR(worktarselr5.PREQTOT, 300.0f, 1e-3f);
  EXPECT_NEAR(worktarselr3.PJEFLD, 300.0f, 300.0f * 1e-4f);
  EXPECT_LE(tarsel_saved.DIFMAX, 1.0e-6f);
  EXPECT_FLOAT_EQ(worktarselr3.FREQRF, 13.56e6f);
  // The analytic plasma: conducting inside, none in the solids, the default
  // collision frequency of 10 mTorr at 300 K everywhere.
  EXPECT_GT(worktarselr1.SIGMAP(4, 4), 0.0f);
  EXPECT_EQ(worktarselr1.SIGMAP(4, 7), 0.0f);  // quartz
  EXPECT_FLOAT_EQ(worktarselr1.COLFREQ(4, 4), 1.0e-7f * 9.654e18f * 0.01f / 300.0f);
  // The coil drive now gives the requested power: the current scale and the
  // coils' relative current follow the normalisation.
  EXPECT_EQ(workjexr7.RELCURC(1), tarsel_saved.XNORM(1));
  EXPECT_EQ(worktarselr3.XICOILNORM, tarsel_saved.XNORM(1));
  EXPECT_TRUE(std::filesystem::exists("TECPLOT_MATCHING.PDT"));
  // A second run in the same process starts from the same state.
  const auto first = worktarselr1.ETHAMP;
  const auto bz = worktarselr1.BZAMP;
  close_all_units();
  std::filesystem::remove("TECPLOT_MATCHING.PDT");
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  small_icp();
  tarsel();
  EXPECT_TRUE(worktarselr1.ETHAMP == first);
  EXPECT_TRUE(worktarselr1.BZAMP == bz);
}

// The field solver hands each coil set's plasma power and field phase, and
// the coil frequency, to the time-resolved heating of the electron energy
// equation. Over one period the heating 2 sin^2(phase + w t) P averages to
// P, so the deposited power matches the request and the heating's
// normalisation stays 1 (with nothing handed over it would grow without
// bound).
TEST(TarselCall, TimeResolvedCoilHeatingAveragesToTheSolvedPower) {
  test::ReportCapture report;
  small_icp();
  tarsel();
  workjexi2.ITE_ITARSEL_TIMED = 1;
  workservicesi1.IESPEC = 1;
  // One region, as the mesh reader numbers a chamber without region marks
  // (the energy equation reads the region's rate table at each node).
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) workjexi1.IREGION(i, j) = 1;
  const int steps = 40;
  workkind3.DTSTEP = 1.0 / (static_cast<double>(worktarselr3.FREQRF) * steps);
  workcfgas.TIMEKIN = 1.234e-6;  // any start phase
  int IFIRST = 1;
  int calls = 0;
  for (; calls < steps + 2; ++calls) {
    workkind3.TCALL = calls * workkind3.DTSTEP;
    te_update(IFIRST);
    if (calls > 0 && workcfcharged.TNORM_POW == 0.0) break;  // the period closed
  }
  EXPECT_GE(calls + 1, steps);
  EXPECT_NEAR(workcfcharged.POWCOIL_NORM(1), 1.0, 0.02);
}

TEST(TarselCall, FirstIterationPlasmaWithoutPlasmaOnTheAxis) {
  // A metal rod along the axis: the default plasma shape cannot be taken
  // from the axis column; the plasma zone's height stands in.
  test::ReportCapture report;
  small_icp();
  for (int j = 2; j <= 6; ++j) workjexi3.IMESH(1, j) = workjexi3.IMESH(1, 1);
  tarsel();
  float smax = 0.0f;
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 12; ++i) {
      ASSERT_TRUE(std::isfinite(worktarselr1.SIGMAP(i, j))) << i << "," << j;
      smax = std::max(smax, worktarselr1.SIGMAP(i, j));
    }
  EXPECT_GT(smax, 0.0f);
  EXPECT_NEAR(window_power(), 300.0f, 300.0f * 1e-4f);
}

TEST(TarselCall, WithoutGasTheSolveStopsWithItsReason) {
  test::ReportCapture report;
  small_icp();
  workjexr2.PRES(1) = 0.0f;
  testing::internal::CaptureStdout();
  EXPECT_THROW(tarsel(), RunStop);
  const std::string terminal = testing::internal::GetCapturedStdout();
  EXPECT_NE(terminal.find("PRES > 0 and TGAS > 0"), std::string::npos) << terminal;
}

TEST(TarselCall, NoCoilSetSolvesNothingAndStillWritesTheHistory) {
  test::ReportCapture report;
  small_icp();
  workjexi2.ICOILP = 0;
  worktarselr1.ETHAMP.fill(7.0f);
  tarsel();
  EXPECT_EQ(worktarselr1.ETHAMP(4, 4, 1), 7.0f);
  EXPECT_EQ(window_power(), 0.0f);
  EXPECT_EQ(worktarselr5.PREQTOT, 0.0f);
  EXPECT_TRUE(std::filesystem::exists("TECPLOT_MATCHING.PDT"));
}

TEST(TarselCall, MonteCarloCurrentIsSwitchedOffForTwoCoilSets) {
  test::ReportCapture report;
  small_icp();
  workjexi2.ICOILP = 2;
  workjexi3.NCOILP(2) = 2;
  workjexr5.PWRNORM(2) = 100.0f;
  workjexi4.IVOK = 1;
  workjexi2.IJEVOK = 3;
  workjexi2.IJEVOK_AVE = 3;
  testing::internal::CaptureStdout();
  tarsel();
  const std::string terminal = testing::internal::GetCapturedStdout();
  EXPECT_EQ(workjexi2.IJEVOK, 0);
  EXPECT_EQ(workjexi2.IJEVOK_AVE, 0);
  const std::string line = "     *** ICOILP > 1: SETTING IJEVOK = 0. ***";
  EXPECT_EQ(terminal, "\n" + line + "\n\n");
  const auto lines = report.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1);
  // Each set delivers its own power.
  float p2 = 0.0f;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) p2 += worktarselr2.POWCELL(i, j, 2) * workjexr2.VOLC(i, j);
  EXPECT_NEAR(p2, 100.0f, 1e-2f);
  EXPECT_NEAR(window_power(), 400.0f, 4e-2f);
}

// The coil current left for the report is the current that delivers the
// requested power. Power goes with the square of the drive, so it does not
// depend on the drive the deck starts from, and it stays when the next
// iteration's solve, already driven at that current, needs no scaling; the
// drive's scale factor, by contrast, falls to 1.
TEST(TarselCall, CoilCurrentIsTheCurrentThatDeliversThePower) {
  test::ReportCapture report;
  small_icp();
  tarsel();
  const float current = worktarselr3.XICOIL;
  EXPECT_GT(current, 0.0f);
  EXPECT_EQ(current, workjexr7.RELCURC(1));  // both turns carry the set's current
  EXPECT_EQ(worktarselr3.XICOILNORM, tarsel_saved.XNORM(1));
  workjexi2.ITER = 2;
  tarsel();
  EXPECT_NEAR(worktarselr3.XICOILNORM, 1.0f, 1e-3f) << "the drive already gives the requested power";
  EXPECT_NEAR(worktarselr3.XICOIL, current, current * 1e-3f);

  // Three times the deck's drive: nine times the power before the scaling,
  // a third of the scale factor, the same current.
  close_all_units();
  std::filesystem::remove("TECPLOT_MATCHING.PDT");
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  small_icp();
  workjexr7.RELCURC(1) = 3.0f;
  workjexr7.RELCURC(2) = 3.0f;
  tarsel();
  EXPECT_NEAR(worktarselr3.XICOIL, current, current * 1e-4f);
  EXPECT_NEAR(worktarselr3.XICOILNORM, current / 3.0f, current * 1e-4f);
}

TEST(TarselCall, WithoutAnyConductivityTheVacuumFieldIsKept) {
  test::ReportCapture report;
  small_icp();
  workjexr4.XNEINIT = 0.0f;  // no initial plasma
  tarsel();
  EXPECT_GT(worktarselr1.ETHAMP(4, 4, 1), 0.0f);
  EXPECT_EQ(window_power(), 0.0f);
  EXPECT_EQ(tarsel_saved.XNORM(1), 1.0f);
  EXPECT_EQ(workjexr7.RELCURC(1), 1.0f);
  int warnings = 0;
  for (const auto& l : report.lines()) warnings += l.find("NO POWER IS ABSORBED") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST(TarselCall, AntennaCircuitDeliversTheRequestedPowerOverTwoIterations) {
  test::ReportCapture report;
  small_icp();
  workjexi4.ICIRCUIT = 1;
  workjexi2.IPWRNORM_RES = 1;
  workjexi4.ISIDEPOWER(1) = 1;  // fed from the outer turn
  workjexr5.PWRNORM(1) = 300.0f;
  tarsel();
  EXPECT_EQ(worktarseli1.NCOILSET(1), 2);
  EXPECT_EQ(worktarseli1.ICOILORDER(1, 1), 2);  // reversed winding order
  EXPECT_EQ(worktarseli1.ICOILORDER(2, 1), 1);
  // The second iteration with the conductivity the electron modules left.
  workjexi2.ITER = 2;
  tarsel();
  const float losses = tarsel_saved.RPOWER_COIL(1) + tarsel_saved.RPOWER_MATCH(1);
  EXPECT_NEAR(window_power() + losses, 300.0f, 300.0f * 1e-4f);
  EXPECT_GT(worktarselr5.RPLASMA(1), 0.0f);
  EXPECT_GT(worktarselr7.ICOILC(1), 0.0f);
  EXPECT_EQ(worktarselr5.HPWRNORM(2, 1), 300.0f);
  EXPECT_EQ(worktarselr5.HICOIL(2, 1), std::max(worktarselr7.ICOILC(1), worktarselr7.ICOILC(2)));
  const auto lines = report.lines();
  int circuit = 0, inductance = 0;
  for (const auto& l : lines) {
    circuit += l == "  CIRCUIT VALUES (ITERATION=   2)";
    inductance += l == "  RESULTS OF INDUCTANCE CALCULATIONS (ITERATION=   2)";
  }
  EXPECT_EQ(circuit, 1);
  EXPECT_EQ(inductance, 1);
  const auto file = test::read_lines("TECPLOT_MATCHING.PDT");
  EXPECT_EQ(file[11], "     ZONE  I=     2, F=BLOCK,");
}

}  // namespace
}  // namespace duvo
