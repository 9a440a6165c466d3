// The start-up refusal of modules that are still stand-ins: every option
// that switches one on stops the run with a message naming it, report first;
// a deck that switches none on passes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "jex/stand_ins.h"
#include "jexbig.h"
#include "mesh_fixture.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr4.h"

namespace duvo {
namespace {

class StandIns : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  test::ScratchDir dir_;
};

// Two options of modules under construction (rows made for the test; the
// program's table is empty): each switched on is refused with its block,
// all of them before the stop; switched off, the run goes on.
bool example_a_on = false, example_b_on = false;
const std::vector<StandInRow> kExampleRows{
    {"IEXAMPLE_A", "the first module under construction", [] { return example_a_on; }, [] { return -3; }},
    {"IEXAMPLE_B", "the second module under construction", [] { return example_b_on; }, [] { return 2; }},
};

TEST_F(StandIns, EachModuleIsRefusedByItsOption) {
  for (const auto& [a, b] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    SCOPED_TRACE(std::to_string(a) + std::to_string(b));
    example_a_on = a;
    example_b_on = b;
    const test::StepRun r = test::run_step([] { refuse_stand_in_rows(kExampleRows); });
    EXPECT_EQ(r.status, 1);
    for (const auto& [on, says, option] :
         {std::tuple{a, "     IEXAMPLE_A = -3 switches on the first module under construction,", "IEXAMPLE_A"},
          std::tuple{b, "     IEXAMPLE_B = 2 switches on the second module under construction,", "IEXAMPLE_B"}}) {
      EXPECT_EQ(r.report.find(says) != std::string::npos, on) << r.report;
      EXPECT_EQ(r.report.find("     which is not built in this version of duvo. Set " + std::string(option) +
                              " = 0 to run without it.") != std::string::npos,
                on)
          << r.report;
    }
    EXPECT_EQ(r.report, r.terminal) << "the same block on the terminal";
  }
  example_a_on = example_b_on = false;
  EXPECT_EQ(test::run_step([] { refuse_stand_in_rows(kExampleRows); }).status, 0);
}

// No module is a stand-in any more: the program refuses no option at
// start-up, whatever the deck switches on.
TEST_F(StandIns, NoModuleIsRefused) {
  EXPECT_TRUE(stand_in_rows().empty());
  // Nothing switched on, or only built modules (the electron Monte Carlo
  // and the Boltzmann path, the circuit model, the inductive field solver
  // with the capacitive coupling of its coils, the restart, the fluid
  // kinetics, implicit electrons, the electron momentum equation, a
  // time-resolved movie of the power, the look at the initial conditions,
  // the full-wave fields):
  // the run goes on.
  zero_state_blocks();
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi4.IVOK = 1;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  // Electron-electron collisions, the distribution harmonics of the serial
  // and the threaded push and the angular distributions.
  workjexi2.IEE = 1;
  workjexi2.IST_HARM = 3;
  workjexi2.IST_ANG = 3;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IST_ANG = 0;
  workjexi2.IVOK_THREADS = 2;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IEE = workjexi2.IST_HARM = workjexi2.IVOK_THREADS = 0;
  // Threads asked for only by the Boltzmann path are not the pusher's.
  workjexi4.IVOK = -1;
  workjexi2.IVOK_THREADS = 4;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IVOK_THREADS = 0;
  workcsi1.ICIR = 2;
  workjexi2.ITARSEL = 1;
  workjexi2.IRESTART = 1;
  workjexi2.IKINETICS = 1;
  workjexi4.IEIMPLICIT = 2;  // implicit electrons
  workjexi2.IEMOM = 2;       // the electron momentum equation (the option check refuses it in unsized builds)
  workjexi4.IMOVIE = 1;
  workjexc1.CMOVIE_JEX(3) = "POWRF";
  workjexi2.ILOOKINIT = 1;
  workjexi2.IMAXWELL = 2;  // the full-wave fields
  workjexi2.IRIE = -3;     // the coils' capacitive coupling in the rf-bias mode
  workjexi2.IHVBEAM = 3;   // the photon beam
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  // The plasma-chemistry Monte Carlo at the end and inside the kinetics,
  // with its sheath step and its velocity box.
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 5;
  workjexi2.ISHEATH = 2;
  workjexi2.IPCMCVELO = 1;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IPCMC = workjexi2.IPCMC_START = workjexi2.ISHEATH = workjexi2.IPCMCVELO = 0;
  // The ion Monte Carlo.
  workiivok2.IIVOK_ITER = 2;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workiivok2.IIVOK_ITER = 0;
  // The sputtering Monte Carlo.
  workjexi2.ISPUTTER = 3;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.ISPUTTER = 0;
  // The tensor field solver and its electrostatic correction.
  workjexi2.ITARSEL_TENSOR = 1;
  workjexi2.IEF_STATIC = 2;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.ITARSEL_TENSOR = 0;
  workjexi2.IEF_STATIC = 0;
  // The surface-cell Monte Carlo.
  workjexi2.ISURF = 2;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.ISURF = 0;
  // Resonance-radiation transport.
  workjexi10.IRADTRANS = 2;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi10.IRADTRANS = 0;
  // The static magnetic field (computed, prescribed, and asked for by the
  // electron energy equation) and the microwave field solver.
  workjexi2.IBFIELD = 1;
  workjexi2.IMICW = 1;
  workjexi2.ITEVOK = 1;
  workjexi2.IBF = 2;
  workjexr4.XMAGFALL = 2.0f;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IBFIELD = 2;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  // The beam electron Monte Carlo beside the Boltzmann path: beams,
  // secondary emitters and thermionic emitters.
  workjexi4.IVOK = -1;
  workjexi2.IEBEAM = 1;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IEBEAM = 0;
  workjexi2.ISECONDARY = -2;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.ISECONDARY = 0;
  workjexi2.IEBTHERFIELD = 1;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IEBTHERFIELD = 0;
  // The neutral momentum equation, with the electron one and without it.
  workjexi2.NMOM = 3;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
  workjexi2.IEMOM = 0;
  EXPECT_EQ(test::run_step(refuse_stand_ins).status, 0);
}

// The built program on a deck with the electron Monte Carlo (the default
// electron module) and the threaded pusher: builds without the per-slice
// arrays refuse it in the option check, at start-up, before any set-up, with
// status 1, and the refused start leaves no report behind; builds with them
// run it (two iterations).
TEST(StandInsProgram, ThreadedPusherRunsInTheSlicedBuild) {
  test::ScratchDir dir;
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2";
  d.groups["DATAIN_VOK"] = "IVOK_THREADS = 2";
  test::write_small_run(d);
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  const std::string out = test::read_file("stdout.txt");
  EXPECT_EQ(out.find("IVOK_THREADS = 2 switches on"), std::string::npos) << out;
  if (ISIZEPARAM20 != 1 || ITHREADDIM < 2) {
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    EXPECT_FALSE(std::filesystem::exists("jex.out"));
    EXPECT_NE(out.find("IVOK_THREADS > 0 which is not allowed."), std::string::npos) << out;
  } else {
    EXPECT_EQ(WEXITSTATUS(rc), 0) << out;
  }
}

}  // namespace
}  // namespace duvo
