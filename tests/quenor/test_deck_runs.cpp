// The table path driven from decks through the main program's start-up: the
// example's rate table carried by its file to a later run, and the rates of
// the table path handed to the fluid chemistry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/units.h"
#include "deck_builder.h"
#include "services/vavuzeror.h"
#include "boltzmann_state.h"
#include "kin/kinetics.h"
#include "chem/reaction_rates.h"
#include "mesh_fixture.h"
#include "potential_arrays.h"
#include "quenor/quenor.h"
#include "quenor/table_rates.h"
#include "run_fixture.h"
#include "solver_fixture.h"
#include "test_support.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workchem.h"
#include "workkinrates.h"
#include "workquenor.h"
#include "worktarsel.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
namespace {

// Replaces the text `from` of jex.nam in the current directory by `to` (a
// test failure when the deck does not hold it).
void edit_deck(const std::string& from, const std::string& to) {
  std::string deck = test::read_file("jex.nam");
  const auto at = deck.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  deck.replace(at, from.size(), to);
  std::filesystem::remove("jex.nam");
  test::write_file("jex.nam", deck);
}

// Runs the main program in the current directory from a clean state.
void run_program() {
  zero_state_blocks();
  vavuzeror_reset();
  std::string error;
  const int status = test::run_jex_in_place(error);
  ASSERT_EQ(status, 0) << error << test::read_file("jex.out");
}

class DeckRuns : public ::testing::Test {
 protected:
  void TearDown() override {
    zero_state_blocks();
    vavuzeror_reset();
  }
};

// The example writes its rate table on its first iteration (the Boltzmann
// path alone: no field solve, no fluid kinetics); a later run of the same
// deck with IBOLTZ = 0 reads the file and holds the same lookup form, up to
// the six digits of the file. The superelastic de-excitation of AR* carries
// a special number above 99999, which the file once could not hold.
TEST_F(DeckRuns, ExampleRateTableReadsBackFromItsFile) {
  test::LookupForm written;
  std::vector<std::pair<std::string, std::string>> inputs;
  {
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    edit_deck("ITARSEL = 1, IVOK = -1, IKINETICS = 1, ITERATIONS = 300",
              "ITARSEL = 0, IVOK = -1, IKINETICS = 0, ITERATIONS = 1");
    edit_deck("IWJEX = 50, ITECPLOT = 50", "IWJEX = 50, ITECPLOT = 50, IWBOLTZ = 1");
    if (HasFatalFailure()) return;
    run_program();
    if (HasFatalFailure()) return;
    written = test::lookup_form();
    ASSERT_TRUE(std::filesystem::exists("boltz.rates"));
    for (const char* f : {"jex.nam", "jex.dat", "zoneplan.out", "boltz.rates"}) inputs.emplace_back(f, test::read_file(f));
  }
  ASSERT_EQ(written.ncase, 21);
  bool superelastic = false;
  for (int n : written.numbers) superelastic = superelastic || n >= 100000;
  EXPECT_TRUE(superelastic) << "the example's mechanism has a superelastic process";

  test::ScratchDir dir;
  for (const auto& [name, text] : inputs) test::write_file(name, text);
  edit_deck("ITEVOK = 2, IBOLTZ = -1", "ITEVOK = 2, IBOLTZ = 0");
  if (HasFatalFailure()) return;
  run_program();
  if (HasFatalFailure()) return;
  test::expect_same_lookup_form(test::lookup_form(), written);
}

// Producer then consumer. The small chamber's deck with the argon mechanism
// and Maxwellian tables of five cases starts the program (no iteration) and
// the kinetics set-up; the table path then runs its first two iterations, on
// the second of which it forms the per-cell rates (local field with
// ITEVOK = 0, electron energy equation with ITEVOK = 1, heated by the coil
// field or the inductive power a field solve would leave); the fluid
// chemistry then forms its reaction rates. The ionisation rate it uses at
// every plasma node must be the table's rate coefficient at the node's
// electron temperature times the electron and argon densities (the
// chemistry divides the hand-over by n_e + 1 and multiplies by n_e), for
// either meaning of the per-cell rates (ISOURCE).
TEST_F(DeckRuns, TablePathRatesReachTheFluidChemistry) {
  struct Case {
    int itevok;
    int isource;
  };
  for (const Case c : {Case{1, 1}, Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE("ITEVOK = " + std::to_string(c.itevok) + ", ISOURCE = " + std::to_string(c.isource));
    test::ScratchDir dir;
    test::Deck deck = test::meshed_deck();
    deck.groups["DATAIN_MODULES"] = "IVOK = -1, IKINETICS = 1, ITERATIONS = 0";
    deck.groups["DATAIN_MODELS"] = "IBOLTZ = -1, ITEVOK = " + std::to_string(c.itevok);
    deck.groups["DATAIN_RARE"] = "ISOURCE = " + std::to_string(c.isource);
    deck.groups["DATAIN_INITIAL"] = "XNEINIT = 1.0E10, TE = 3.0";
    deck.groups["DATAIN"] = "IRANGES = 1";
    deck.groups["DATAIN_VOK"] = "EMAX = 60.0, IBINS = 100";
    test::write_mesh(test::make_mesh(test::small_chamber()));
    test::write_file("jex.dat", test::argon_mechanism());
    std::string text = deck.text() + " &DATAIN_BOLTZCODE IENBOLTZ = 5 /\n";
    for (const auto& [en, te] : {std::pair{1e-17, 1.0}, {1e-16, 2.0}, {3e-16, 3.0}, {1e-15, 5.0}, {3e-15, 8.0}})
      text += test::boltz_case(en, te, 1.0e-8, 60.0) + "\n";
    test::write_file("jex.nam", text);
    run_program();
    if (HasFatalFailure()) return;
    std::filesystem::remove("jex.out");
    ASSERT_EQ(test::run_step([] { valint(workjexr1.DENS); }).status, 0);

    const Workjexi1& i1 = workjexi1;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) {
        worktarselr1.ETHAMP(i, j, 1) = 3.0f * i1.IPLASMA(i, j);           // V/cm, coil field
        worktarselr3.POWPLASTOT(i, j) = 2.0e-3f * i1.IPLASMA(i, j);      // W/cm^3
      }
    for (int iter = 1; iter <= 2; ++iter) {
      workjexi2.ITER = iter;
      const test::StepRun run = test::run_step([] {
        boltzcode(workjexr1.DENS);
        quenor(workjexr1.DENS);
      });
      ASSERT_EQ(run.status, 0) << run.error << run.report << run.terminal;
    }
    ASSERT_EQ(test::run_step(ratesub).status, 0);

    int ionisation = 0;
    for (int r = 1; r <= workjexi2.IRNUM; ++r)
      if (workjexi1.ISPECNUM(r) == 4) ionisation = r;
    ASSERT_GT(ionisation, 0);
    int AR = 0;
    for (int k = 1; k <= workjexi4.ISNUM; ++k)
      if (workjexc1.SPNAME(k) == "AR") AR = k;
    const int e = workservicesi1.IESPEC;
    int nodes = 0;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) {
        if (i1.IPLASMA(i, j) != 1) continue;
        SCOPED_TRACE("node " + std::to_string(i) + "," + std::to_string(j));
        ++nodes;
        const float te = static_cast<float>(vok_electron_temperature.TEFL(i, j));
        EXPECT_GT(te, 1.0f) << "the producer heated the electrons";
        TableBracket b;
        const double k = efinboltz(b, te, 4, 2, i1.IREGION(i, j));
        const double ne = workchemd3.DEN(i, j, e);
        const double expected = k * workjexr1.DENS(i, j, e) * ne / (ne + 1.0) * workchemd3.DEN(i, j, AR);
        EXPECT_NEAR(workkinrates.RATE(i, j, ionisation), expected, 1e-5 * expected);
      }
    EXPECT_GT(nodes, 0);
  }
}

}  // namespace
}  // namespace duvo
