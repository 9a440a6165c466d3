// Sputtering from a deck: argon ions strike the wall material of a closed
// chamber and knock atoms out of it, which the Monte Carlo follows to their
// ends; the chemistry of the next fluid steps receives them as a source. By
// the built program and in process (producer, then consumer).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chem/sputter_face_rates.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workchemsputter.h"
#include "workjexi1.h"
#include "workjexr2.h"
#include "workkin.h"
#include "worksputter.h"

namespace duvo {
namespace {

// The closed chamber of the plasma-chemistry test (plasma r < 3.5 cm,
// 0.5 < z < 2.5 cm inside the wall material W); from the second iteration
// the ions sputter argon atoms (a fixed yield of 0.5) off W, 60 pseudo-atoms
// for the face of largest flux, tallies rebuilt each call.
void write_chamber_run() {
  test::write_closed_chamber_run(
      "SPUTTERED ARGON CHAMBER", "ISPUTTER = 2, ISPUTTER_START = 1",
      " &DATAIN_SPUTTER ISPUTSPECS = 1, CSPUTSPEC = 'AR', CSPUTION = 'AR^', CSPUTMAT = 'W',\n"
      "    YIELD = 0.5, ESPUTTER = 3.0, NPARTICLES = 60, ISPUTTER_BACK = 0 /\n");
}

TEST(SputterChamberRun, BuiltProgramRunsTheSputteringToTheEnd) {
  if (ISIZEPARAM18 != 1) GTEST_SKIP() << "the option check refuses sputtering in this build";
  test::ScratchDir dir;
  write_chamber_run();
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
}

// In process: every face struck by the ions launched atoms, every atom ended
// once (the end points of each face sum to one atom), and the chemistry's
// source of AR is the end-point density times the face rates of the present
// ion fluxes.
TEST(SputterChamberRun, EveryLaunchedAtomEndsOnceAndFeedsTheChemistry) {
  if (ISIZEPARAM18 != 1) GTEST_SKIP() << "the option check refuses sputtering in this build";
  test::ScratchDir dir;
  write_chamber_run();
  std::string error;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
  const Worksputter& sp = worksputter;
  const int faces = workkini1.NSPUTLOC(1);
  ASSERT_GT(faces, 10);
  int launched = 0;
  double rate = 0.0;
  for (int K = 1; K <= faces; ++K) {
    if (!(workchemsputter.SPUTFLUX(K, 1) > 0.0f)) continue;
    ++launched;
    rate += workchemsputter.SPUTFLUX(K, 1);
    double sum = 0.0;
    for (int J = 1; J <= workjexi1.IZBINS; ++J)
      for (int I = 1; I <= workjexi1.IRBINS; ++I)
        sum += static_cast<double>(sp.SPUTDEP(I, J, K, 1)) * workjexr2.VOLC(I, J);
    EXPECT_NEAR(sum, 1.0, 1e-4) << "face " << K;
  }
  EXPECT_GT(launched, faces / 2);
  // The source the chemistry adds, over the plasma nodes, is at most the
  // sputtered rate (atoms that end on the wall nodes are not a gas source).
  double source = 0.0;
  for (int J = 1; J <= workjexi1.IZBINS; ++J)
    for (int I = 1; I <= workjexi1.IRBINS; ++I) source += sputter_node_source(I, J, 1) * workjexr2.VOLC(I, J);
  EXPECT_GE(source, 0.0);
  EXPECT_LE(source, 1.0001 * rate);
}

}  // namespace
}  // namespace duvo
