// The neutral-only cycles: no cycles asked for, cycles that cover the
// interval, the step rule of a cycle, and the averaged plasma of the RF bias
// mode put back afterwards.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/units.h"
#include "call_trace.h"
#include "cf/neutral_transport.h"
#include "chem/heavy_species.h"
#include "kin/kinetics.h"
#include "neutral_fixture.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr1.h"
#include "workkinrates.h"

namespace duvo {
namespace {

class NeutralNoplasma : public test::OneThreadTest {};

// A 4 x 3 box of argon at rest (an ion species 2 beside it), reflecting walls.
void quiet_box() {
  test::neutral_zone({"WWWWWW", "W....W", "W....W", "W....W", "WWWWWW"}, "W");
  test::neutral_species(1, 0, 1);
  test::neutral_species(2, 1, 1);
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) {
      workchemd3.DEN(i, j, 1) = workchemd3.DENPREV(i, j, 1) = 1.0e14 * workjexi1.IPLASMA(i, j);
      workchemd3.DEN(i, j, 2) = 1.0e10 * workjexi1.IPLASMA(i, j);
    }
  workkin1.DRUNIF = workkin1.DZUNIF = 1.0f;
  workjexr5.XMULTDTN = 0.5f;
  workkind3.DTSTEP = 3.0e-9;
  workjexi2.ITER = 3;
  workjexd1.DT_NEUTRAL_NOPLASMA = 1.0e-3;
}

long count(const std::vector<std::string>& calls, const std::string& name) {
  return std::count(calls.begin(), calls.end(), name);
}

// No cycles: the temperatures still cover the interval in one call; no
// neutral update, no time added; the time step and multiplier come back.
// In the RF bias mode the charged species return to their own densities but
// keep the window-averaged fluxes, and the running sums of the neutrals
// follow their state.
TEST_F(NeutralNoplasma, NoCyclesStillCoverTheTemperatures) {
  quiet_box();
  workjexi2.INEUTRAL_NOPLASMA_CYCLES = 0;
  workjexi2.IRIE = 2;
  Workkinneutral& w = workkinneutral;
  workkind3.TAVESUM = 2.0e-6;
  w.TSIMTOT = 7.0;
  workglobal.DENAVE(3, 3, 2) = 4.0e10 * workkind3.TAVESUM;
  workglobal.FLUXZAVE(3, 3, 2) = 5.0e12 * workkind3.TAVESUM;
  CallTraceRecorder trace;
  neutral_noplasma(workjexr1.DENS);
  EXPECT_EQ(trace.calls(), std::vector<std::string>{"tiontgas(3)"});
  EXPECT_EQ(workjexd1.DT_TGAS, 1.0e-3);
  EXPECT_EQ(w.TSIMTOT, 7.0);
  EXPECT_EQ(workjexr5.XMULTDTN, 0.5f);
  EXPECT_EQ(workkind3.DTSTEP, 3.0e-9);
  EXPECT_EQ(workchemd3.DEN(3, 3, 2), 1.0e10);
  EXPECT_NEAR(workfluidcircuit.FLUXZ(3, 3, 2), 5.0e12, 1.0);
  EXPECT_NEAR(workglobal.DENAVE(3, 3, 1), 1.0e14 * 2.0e-6, 1e-3);

  // Without the RF bias mode and with no interval, nothing at all happens.
  quiet_box();
  workjexd1.DT_NEUTRAL_NOPLASMA = 0.0;
  trace.clear();
  neutral_noplasma(workjexr1.DENS);
  EXPECT_TRUE(trace.calls().empty());
}

// A quiet gas takes the longest step TNP / NC: 32 cycles of 1/64 s cover the
// half second. The temperatures every tenth cycle and once more to close the
// interval; the interim report at the twentieth cycle (the end-of-call
// output in its intermediate mode, the electron-only flag off) and again at
// the end, twelve cycles later.
TEST_F(NeutralNoplasma, CyclesCoverTheInterval) {
  quiet_box();
  workjexd1.DT_NEUTRAL_NOPLASMA = 0.5;
  workjexi2.INEUTRAL_NOPLASMA_CYCLES = 32;
  open_unit(4, "kin.pdt", FileStatus::Scratch);  // the interim reports' history
  CallTraceRecorder trace;
  neutral_noplasma(workjexr1.DENS);
  close_unit(4);
  EXPECT_EQ(count(trace.calls(), "ratesub"), 32);
  EXPECT_EQ(count(trace.calls(), "tiontgas(3)"), 4);
  EXPECT_EQ(count(trace.calls(), "aveprint"), 2);
  EXPECT_EQ(count(trace.calls(), "cffinal(0,2)"), 1);
  EXPECT_EQ(workkinneutral.TSIMTOT, 0.5);
  EXPECT_EQ(workjexd1.DT_TGAS, 2.0 / 64.0);
  EXPECT_EQ(workchemd3.DEN(3, 3, 1), 1.0e14);  // at rest, nothing moves
}

// The step rule: the transport limit (a tenth of the time to move the
// density across a cell), the source limit, the bounds TNP/NC and a tenth of
// it, and the cut at the end of the interval. A face between two metal
// nodes never limits.
TEST_F(NeutralNoplasma, CycleStep) {
  quiet_box();
  const double TNP = 1.0, NC = 10;
  EXPECT_EQ(calcdt_ineutral_noplasma(TNP, 0.0, NC), 0.1);  // quiet: DTMAX
  workfluidcircuit.FLUXZ(3, 3, 1) = 1.0e14;                // moves the density across a cell in 0.5 s
  EXPECT_NEAR(calcdt_ineutral_noplasma(TNP, 0.0, NC), 0.1 * 0.5 * (2.0e14 + 1.0e5) / 2.0e14, 1e-12);
  workfluidcircuit.FLUXZ(3, 3, 1) = 1.0e20;
  EXPECT_DOUBLE_EQ(calcdt_ineutral_noplasma(TNP, 0.0, NC), 0.01);  // DTMIN
  workkini1.IMETALC(3, 3) = workkini1.IMETALC(3, 4) = 1;
  EXPECT_EQ(calcdt_ineutral_noplasma(TNP, 0.0, NC), 0.1);
  workkinrates.SRC(2, 2, 1) = 1.0e15;  // the density would change by a hundredth in 1e-3 s
  EXPECT_NEAR(calcdt_ineutral_noplasma(TNP, 0.0, 1), 0.1, 1e-12);
  EXPECT_NEAR(workkinneutral.DTNOPL, 0.1, 1e-12);  // the lower bound TNP/10
  EXPECT_NEAR(calcdt_ineutral_noplasma(0.005, 0.0, 1), 1.0e12 / (1.0e15 + 1.0), 1e-12);
  workkinrates.SRC(2, 2, 1) = 0.0;
  EXPECT_NEAR(calcdt_ineutral_noplasma(TNP, 0.95, NC), 0.05 * 1.0001, 1e-12);  // cut at TNP
}

// The wafer rows of the rf bias mode, from a deck with a wafer: argon at
// rest at 10 mTorr and 300 K over the wafer W of the small chamber, with the
// neutral momentum equations on. Each wafer row holds the gas flux striking
// the wafer over the averaging window: the one-way kinetic flux
// n vbar / 4, vbar = sqrt(8 k T / (pi m)), of the gas node above it (the gas
// is at rest, so no net flux adds to it), times the window time.
TEST(NeutralNoplasmaWafer, WaferRowsHoldTheKineticFluxOfTheGasAbove) {
  test::ScratchDir dir;
  test::Deck d = test::kinetics_deck();
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 2, CMETAL = 'Z', 'S', IWAFERMAT = 1, CWAFER = 'W'";
  test::start_up(d);
  if (::testing::Test::HasFatalFailure()) return;
  const test::StepRun set_up = test::run_step([] { valint(workjexr1.DENS); });
  ASSERT_EQ(set_up.status, 0) << set_up.error << set_up.report;
  const Workjexi2& i2 = workjexi2;
  ASSERT_NE(i2.IWAFERMAT, 0);
  ASSERT_GE(i2.IWAFER_LAST, i2.IWAFER_FIRST);

  constexpr double TA = 2.0e-6;  // the averaging window of the call
  workjexi2.IRIE = 1;
  workjexi2.ITER = 2;
  workjexi2.NMOM = 1;
  workjexi2.INEUTRAL_NOPLASMA_CYCLES = 1;
  workjexd1.DT_NEUTRAL_NOPLASMA = 1.0e-8;
  workkind3.TAVESUM = TA;
  coeffs();
  const test::StepRun r = test::run_step([] { neutral_noplasma(workjexr1.DENS); });
  ASSERT_EQ(r.status, 0) << r.error << r.report;

  constexpr double kB = 1.380649e-23, amu = 1.66053907e-27, T = 300.0, M = 39.95;
  const double vbar = std::sqrt(8.0 * kB * T / (3.141592653589793 * M * amu)) * 100.0;  // cm/s
  for (int p = i2.IWAFER_FIRST; p <= i2.IWAFER_LAST; ++p) {
    const int I = workjexi3.IPFLUXA(p, 1), J = workjexi3.IPFLUXA(p, 2);
    const double n = workchemd3.DEN(I, J + 1, 1);
    ASSERT_GT(n, 1.0e14) << "gas above wafer row " << p;
    const double striking = -n * vbar / 4.0 * TA;  // down into the wafer
    EXPECT_NEAR(workchemr2.WFLUXAVE(p - i2.IWAFER_FIRST + 1, 1) / striking, 1.0, 0.005) << "row " << p;
  }
}

}  // namespace
}  // namespace duvo
