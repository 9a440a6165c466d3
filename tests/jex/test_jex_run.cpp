// The main program: start-up order, the special set-up paths and the end of
// a run; the built program run on whole decks.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "deck_builder.h"
#include "call_trace.h"
#include "jex/jex_main.h"
#include "mesh_fixture.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workcon.h"
#include "workjexi2.h"
#include "workjexi4.h"

namespace duvo {
namespace {

using test::Deck;
using test::meshed_deck;

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// A still flow field over the small chamber's extents (r = 1..9, z = 0..7).
std::string still_flow_field() {
  const std::vector<int> flags(72, 0);
  const std::vector<float> speeds(72, 0.0f);
  return fformat("(75I1)", flags) + "\n" + fformat("(75I1)", flags) + "\n" + fformat("(7E11.3)", speeds) + "\n" +
         fformat("(7E11.3)", speeds) + "\n";
}

struct JexRun {
  int status = 0;
  std::string error;
  std::vector<std::string> calls;
  std::string report;
  std::vector<std::string> report_lines;
  std::string terminal;
};

// Runs the main program in-process in a fresh directory on the small
// chamber's mesh, the argon mechanism and `deck`.
JexRun run_jex(const Deck& deck, const std::vector<std::pair<std::string, std::string>>& files = {}) {
  test::ScratchDir dir;
  test::write_small_run(deck);
  for (const auto& [name, text] : files) test::write_file(name, text);
  zero_state_blocks();
  CallTraceRecorder trace;
  JexRun r;
  r.status = test::run_jex_in_place(r.error, &r.terminal);
  r.calls = trace.calls();
  // Start-up and set-up only: the calls of the iterations are checked by the loop's own tests.
  if (auto it = std::find(r.calls.begin(), r.calls.end(), "run_iterations"); it != r.calls.end()) r.calls.erase(it + 1, r.calls.end());
  r.report = test::read_file("jex.out");
  r.report_lines = test::read_lines("jex.out");
  return r;
}

class MainProgram : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
};

TEST_F(MainProgram, StartUpCallsInOrder) {
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 3, IKINETICS = 1, IPCMCVELO = 1, ISURFACE = 2, INODE_LIST = 1";
  d.groups["DATAIN_KIN"] = "DTPOS = 1.0E-12, DTPOSFIRST = 1.0E-12";
  d.groups["DATAIN_MODELS"] = "IFLOW = 1";
  // A short electron Monte Carlo: the order of the start-up is what counts.
  d.groups["DATAIN_VOK"] = "TEND = 1.0E-8, TENDITER = 1.0E-8, DTREPORT = 1.0E-8";
  d.groups["DATAIN_CONTROL"] = "IPINIT = 100, IPARTMAX = 1000";
  const JexRun r = run_jex(d, {{"fluidv.dat", still_flow_field()}, {"jex_surface.dat", test::small_chamber_surface()}});
  ASSERT_EQ(r.status, 0) << r.error;
  // Without the PCMC the option checks switch the velocity sampling off.
  const std::vector<std::string> expected{"readmesh", "siftit", "check_input", "stencils_nodelist", "geomjex",
                                          "diag_path", "read_sf", "wafer", "readflow", "run_iterations"};
  EXPECT_EQ(r.calls, expected);
  ASSERT_FALSE(r.report_lines.empty());
  EXPECT_TRUE(contains(r.report_lines.back(), "COMPUTER TIME USED: "));
  // Converged: the fluid time loop, still a stand-in, leaves every density unchanged.
  EXPECT_EQ(workjexi2.ITER, 2);
}

TEST_F(MainProgram, NoMechanismWithoutElectronsOrKinetics) {
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "IVOK = 0, IKINETICS = 0, ITERATIONS = 0";
  const JexRun r = run_jex(d);
  ASSERT_EQ(r.status, 0) << r.error;
  // No mechanism, and no iteration when ITERATIONS is 0.
  const std::vector<std::string> expected{"readmesh", "check_input", "geomjex", "wafer"};
  EXPECT_EQ(r.calls, expected);
  EXPECT_EQ(jexmain.IUSIFT, 20);
  EXPECT_TRUE(contains(r.report, "COMPUTER TIME USED: "));
}

TEST_F(MainProgram, SpeciesExclusionRewritesTheMechanismFirst) {
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "IVOK = -1, IEXCLUDE = 1";
  const JexRun r = run_jex(d, {{"jex.exc", "CL-\n"}});
  ASSERT_EQ(r.status, 0) << r.error;
  const std::vector<std::string> head(r.calls.begin(), r.calls.begin() + 4);
  EXPECT_EQ(head, (std::vector<std::string>{"readmesh", "siftit_shuffle_dat", "shuffle_dat", "siftit"}));
  EXPECT_EQ(jexmain.IUSIFT, 50);
}

TEST_F(MainProgram, LookAtInitialConditions) {
  struct Case {
    int iwjex;
    int expected;
  };
  // IWJEX = 0 takes the Tecplot interval in the option checks, so both end at 1.
  for (const Case c : {Case{5, 1}, Case{0, 1}}) {
    Deck d = meshed_deck();
    d.groups["DATAIN_MODULES"] = "ILOOKINIT = 1, ITERATIONS = 40, ISURFACE = 3, IPCMC = 0";
    d.groups["DATAIN_IO"] = "IWJEX = " + std::to_string(c.iwjex) + ", ITECPLOT = 7, IMOVIE = 1, IMOVIE_JEX = 2";
    d.groups["DATAIN_EBEAM"] = "IEBEAM = 1, CEBEAM = 'S', ISECONDARY = 1, CSECONDARY = 'S', IPARTMAXEB = 2000";
    const JexRun r = run_jex(d, {{"jex_surface.dat", test::small_chamber_surface()}});
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(workjexi2.ITERATIONS, 1);
    EXPECT_EQ(workjexi2.IWJEX, c.expected);
    EXPECT_EQ(workjexi2.ITECPLOT, 1);
    EXPECT_EQ(workjexi2.ISURFACE, 0);
    EXPECT_EQ(workjexi2.IEBEAM, 0);
    EXPECT_EQ(workjexi2.ISECONDARY, 0);
    EXPECT_EQ(workjexi4.IMOVIE, 0);
    EXPECT_EQ(workjexi2.IMOVIE_JEX, 0);
    // diag_path ran before the mode switched the surface model off; the
    // kinetics set-up runs its steps in their order.
    const std::vector<std::string> expected{
        "readmesh",    "siftit",          "check_input",         "geomjex",      "diag_path",   "read_sf",
        "wafer",       "valint",          "set_stencil",         "inittemp",     "set_flow",    "set_density",
        "compute_pressure(1)", "set_areamesh", "set_conduct", "initbias", "set_transdata", "set_dtskin",
        "run_iterations"};
    EXPECT_EQ(r.calls, expected);
  }
}

TEST_F(MainProgram, ControllerMultipliesTheIterations) {
  Deck d = meshed_deck();
  // The iteration count does not depend on the electron rates: no Monte Carlo.
  d.groups["DATAIN_MODULES"] = "ICONTROL = 1, ITERATIONS = 10, IVOK = 0";
  d.groups["DATAIN_CONTROLLER"] = "ICONTROL_CASES = 3, ITERATIONS_FIRST = 5";
  d.groups["DATAIN_IO"] = "IWJEX = -1, ITECPLOT = 20";
  const JexRun r = run_jex(d);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.ITERATIONS, 35);
  EXPECT_EQ(jexmain.CONVERGE, 1.0E-30f);
  EXPECT_EQ(jexmain.ICONTROL_CASE, 1);
  EXPECT_EQ(jexmain.ICONTROL_ITERS, -4);
  EXPECT_EQ(workjexi2.IWJEX, 20);  // -1 -> 35, then limited by ITECPLOT
  EXPECT_EQ(workjexi2.ITER, 36);
}

TEST_F(MainProgram, SurfaceOnlyPassStopsAfterSetUp) {
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "ISURFACE = -1, ITERATIONS = 9";
  const JexRun r = run_jex(d, {{"jex_surface.dat", test::small_chamber_surface()}});
  EXPECT_EQ(r.status, 0) << r.error;
  const std::vector<std::string> expected{"readmesh", "siftit", "check_input", "geomjex", "diag_path",
                                          "read_sf", "wafer", "rerate_sf", "diag_tec"};
  EXPECT_EQ(r.calls, expected);
  EXPECT_EQ(workjexi2.ISURFACE, 1);
  EXPECT_EQ(workjexi2.ITERATIONS, 2);
  EXPECT_FALSE(contains(r.report, "COMPUTER TIME USED"));
}

TEST_F(MainProgram, AerosolOptionStops) {
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "IAEROSOL = 1, ITERATIONS = 2";
  d.groups["DATAIN_MODELS"] = "IMOM_NMOM = 1, IMOM = 1, NMOM = 1";
  const JexRun r = run_jex(d);
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(contains(r.terminal, "You are running the Aerosol option with IAEROSOL=1")) << r.terminal;
  EXPECT_EQ(r.calls.back(), "aerosol_subs");
  EXPECT_TRUE(r.report.empty()) << "a refused start writes no report";
}

// A second run in the same process, after the reset of all run state, writes
// the same report as the first (CPU times aside): no saved value of a routine
// or block carries over from one run to the next.
TEST(MainProgramTwice, SecondRunInOneProcessWritesTheSameReport) {
  std::vector<std::string> reports;
  for (int run = 1; run <= 2; ++run) {
    test::ScratchDir dir;
    test::prepare_example();
    if (HasFatalFailure()) return;
    test::set_deck_option("ITERATIONS", "2");
    test::shorten_fluid_calls();
    if (HasFatalFailure()) return;
    zero_state_blocks();
    std::string error;
    ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
    std::string report;
    for (const auto& l : test::read_lines("jex.out"))
      if (!contains(l, "CPU TIME") && !contains(l, "COMPUTER TIME USED")) report += l + "\n";
    reports.push_back(report);
  }
  EXPECT_GT(reports[0].size(), 1000u);
  EXPECT_EQ(reports[0], reports[1]);
  zero_state_blocks();
}

// ---------------------------------------------------------------------------
// The built program.

using test::ProcessRun;

TEST(DuvoProgram, LeftoverSpeciesScratchFileStopsBeforeAnyWork) {
  test::ScratchDir dir;
  test::write_small_run(meshed_deck());
  test::write_file("vavuzeror.scr", "left by an earlier run\n");
  const ProcessRun p = test::run_program();
  EXPECT_EQ(p.status, 1);
  EXPECT_TRUE(contains(p.out, "       vavuzeror.scr  (scratch file of the species table)")) << p.out;
  EXPECT_FALSE(std::filesystem::exists("jex.out")) << "a refused start writes no report";
  EXPECT_EQ(test::read_file("vavuzeror.scr"), "left by an earlier run\n");
}

TEST(DuvoProgram, MinimalDeckRunsToTheEnd) {
  test::ScratchDir dir;
  Deck d = meshed_deck();
  d.title = "MINIMAL ARGON DECK";
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 1, IVOK = 0";
  test::write_small_run(d);
  const ProcessRun p = test::run_program();
  EXPECT_EQ(p.status, 0) << p.err;
  const auto lines = test::read_lines("jex.out");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[2], " MINIMAL ARGON DECK" + std::string(79 - 18, ' '));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_EQ(lines[lines.size() - 2], "");
  // The seconds are those this run took (a loaded machine may take one).
  const std::string& last = lines.back();
  const std::string head = "     COMPUTER TIME USED:  0: 0: 0:", tail = " (DAYS:HOURS:MINS:SECS)";
  ASSERT_EQ(last.size(), head.size() + 2 + tail.size()) << last;
  EXPECT_EQ(last.substr(0, head.size()), head);
  EXPECT_EQ(last.substr(last.size() - tail.size()), tail);
  const std::string secs = last.substr(head.size(), 2);
  EXPECT_TRUE(secs[0] == ' ' && std::isdigit(static_cast<unsigned char>(secs[1]))) << last;
}

// The files that a start refused for leftovers names: the lines between the
// message's head and its last line.
std::vector<std::string> named_leftovers(const std::string& terminal) {
  std::vector<std::string> names;
  std::istringstream in(terminal);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("FILES OF AN EARLIER RUN THAT THIS RUN CREATES NEW:") != std::string::npos) inside = true;
    else if (line.find("REMOVE OR RENAME THESE FILES") != std::string::npos) inside = false;
    else if (inside) names.push_back(line.substr(7, line.find("  (") - 7));
  }
  return names;
}

// A start in a folder with leftovers of an earlier run names every one of
// them at once and creates no file; removing the files it names is enough
// for the next start to run. First the whole output of a finished run is
// left, then only its restart file.
TEST(DuvoProgram, StartRefusedForLeftoversNamesThemAllAndCreatesNothing) {
  Deck d = meshed_deck();
  // A quick run that still writes the usual files: the initial state only.
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, IVOK = 0, IKINETICS = 1, ILOOKINIT = 1";
  d.groups["DATAIN_KIN"] = "DTPOS = 1.0E-12, DTPOSFIRST = 1.0E-12";
  d.groups["DATAIN_IO"] = "IWJEX = 1, ITECPLOT = 1";
  for (const bool only_restart : {false, true}) {
    SCOPED_TRACE(only_restart ? "only jex1.res left" : "a finished run's files left");
    test::ScratchDir dir;
    test::write_small_run(d);
    const std::map<std::string, std::string> inputs = test::directory_files();
    ASSERT_EQ(test::run_program().status, 0);
    if (only_restart)
      for (const auto& [name, text] : test::directory_files())
        if (!inputs.count(name) && name != "jex1.res") std::filesystem::remove(name);
    const std::map<std::string, std::string> before = test::directory_files();

    const ProcessRun refused = test::run_program();
    EXPECT_EQ(refused.status, 1);
    const std::vector<std::string> named = named_leftovers(refused.out);
    if (only_restart) {
      EXPECT_EQ(named, std::vector<std::string>{"jex1.res"}) << refused.out;
    } else {
      for (const char* f : {"jex.out", "vavuzeror.scr", "jex.pdt", "TECPLOT2D.PDT", "jex1.res"})
        EXPECT_NE(std::find(named.begin(), named.end(), f), named.end()) << f << " not named:\n" << refused.out;
    }
    EXPECT_TRUE(contains(refused.err, "jex1.res")) << "the message is repeated on standard error";
    EXPECT_TRUE(test::directory_files() == before) << "a refused start creates and changes no file";

    for (const std::string& f : named) {
      EXPECT_FALSE(inputs.count(f)) << f << " is an input";
      std::filesystem::remove(f);
    }
    const ProcessRun next = test::run_program();
    EXPECT_EQ(next.status, 0) << next.out << next.err;
  }
}

// In a folder the run cannot write, the message names the first output it
// cannot create, not an input: the inputs are opened for reading only.
TEST(DuvoProgram, ReadOnlyFolderNamesTheOutputNotTheInput) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "running as root, which writes into any folder: the read-only opening of the inputs is "
                    "checked by Units.InputsAreOpenedReadOnly";
  test::ScratchDir dir;
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 1, IVOK = 0";
  test::write_small_run(d);
  // Standard error goes outside the folder, which takes no file.
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("duvo-read-only-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::permissions(".", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const int rc = std::system((std::string(DUVO_EXE) + " > /dev/null 2> " + errors.string() + " < /dev/null").c_str());
  std::filesystem::permissions(".", std::filesystem::perms::owner_all);
  const std::string err = test::read_file(errors);
  std::filesystem::remove(errors);
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1);
  EXPECT_TRUE(contains(err, "\"jex.out\"")) << err;
  EXPECT_FALSE(contains(err, "jex.nam")) << err;
}

// A run writes jex1.res; a second run continues from it as restart.file,
// announced at start-up and read after its first iteration; the same file
// cut short stops the continued run with status 1, naming it.
TEST(DuvoProgram, RestartContinuesARun) {
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, IVOK = 0";
  std::string first;
  {
    test::ScratchDir dir;
    test::write_small_run(d);
    ASSERT_EQ(test::run_program().status, 0);
    first = test::read_file("jex1.res");
  }
  ASSERT_GT(first.size(), 1000u);
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, IVOK = 0, IRESTART = 1";
  auto continued = [&](const std::string& restart) {
    test::write_small_run(d);
    std::ofstream("restart.file", std::ios::binary) << restart;
    return test::run_program();
  };
  {
    test::ScratchDir dir;
    const ProcessRun p = continued(first);
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(contains(p.out, " *** THIS IS A RESTART ***")) << p.out;
    const std::string report = test::read_file("jex.out");
    EXPECT_TRUE(contains(report, "     *** Reading from restart.file on iteration =    1 ***")) << report;
    EXPECT_EQ(test::read_file("jex1.res").size(), first.size()) << "the same records";
  }
  {
    test::ScratchDir dir;
    const ProcessRun cut = continued(first.substr(0, first.size() / 2));
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(contains(cut.err, "\"restart.file\", record")) << cut.err;
  }
}

// End to end: the example's map through the built generator with its
// answers, then the simulator on the mesh file and the example's deck cut
// to two iterations.
TEST(DuvoProgram, BundledExampleRuns) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  test::set_deck_option("ITERATIONS", "2");
  test::shorten_fluid_calls();
  if (HasFatalFailure()) return;
  const ProcessRun p = test::run_program();
  EXPECT_EQ(p.status, 0) << p.err << test::read_file("jex.out");
  const std::string report = test::read_file("jex.out");
  EXPECT_FALSE(contains(report, "ERROR")) << report;
  EXPECT_FALSE(contains(report, "COULD NOT FIND WAFER")) << report;
  EXPECT_TRUE(contains(report, "COMPUTER TIME USED")) << report;
  EXPECT_EQ(p.err, "");
}

// Look at the initial conditions: the example deck with ILOOKINIT = 1 runs
// one iteration with output only. The inductive field, the electron rate
// tables and the fluid kinetics do not run (no field, no power, none of their
// files); the result and Tecplot files hold the initial state the kinetics
// set-up gives: argon at the deck's pressure and temperature by the ideal-gas
// law, its trace species by their mole fractions, and as many ions as
// electrons in every cell.
TEST(DuvoProgram, LookAtInitialConditionsWritesTheInitialState) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  std::string deck = test::read_file("jex.nam");
  const std::string modules = "&DATAIN_MODULES ITARSEL = 1,";
  ASSERT_NE(deck.find(modules), std::string::npos);
  deck.replace(deck.find(modules), modules.size(), "&DATAIN_MODULES ILOOKINIT = 1, ITARSEL = 1,");
  std::filesystem::remove("jex.nam");
  test::write_file("jex.nam", deck);
  const ProcessRun p = test::run_program();
  ASSERT_EQ(p.status, 0) << p.out << p.err;

  const std::string report = test::read_file("jex.out");
  EXPECT_FALSE(contains(report, "  ITERATION=")) << "the banner belongs to the skipped steps";
  EXPECT_TRUE(contains(report, "     ITERATION    1- CPU TIME THIS ITERATION="));
  EXPECT_FALSE(contains(report, "     ITERATION    2-")) << "one iteration, whatever ITERATIONS says";
  EXPECT_TRUE(contains(report, "COMPUTER TIME USED"));
  // IWJEX = ITECPLOT = 50 in the deck: both files come on the one iteration.
  for (const char* f : {"jex.pdt", "TECPLOT2D.PDT", "jex1.res"}) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  for (const char* f : {"kin.pdt", "VOK.OUT", "TECPLOT_MATCHING.PDT", "TECPLOT_KIN.PDT", "boltz.rates"})
    EXPECT_FALSE(std::filesystem::exists(f)) << f << ": a solver ran";

  const auto block = test::tecplot_block("TECPLOT2D.PDT");
  // 10 mTorr and 325 K (the deck); k = 1.380649e-23 J/K, 1 Torr = 133.322 Pa.
  const double gas = 0.010 * 133.322 / (1.380649e-23 * 325.0) * 1.0e-6;  // cm^-3
  const double sum = 1.0 + 3.0e-6;  // the deck's mole fractions: AR 1.0, AR*, AR^, E 1.0E-6
  int plasma = 0;
  for (std::size_t n = 0; n < block.at("AR").size(); ++n) {
    if (block.at("PRESSURE")[n] == 0.0) {
      EXPECT_EQ(block.at("AR")[n], 0.0);
      continue;
    }
    ++plasma;
    EXPECT_NEAR(block.at("AR")[n], gas / sum, gas * 1e-3);
    EXPECT_NEAR(block.at("AR*")[n], gas * 1.0e-6 / sum, gas * 1.0e-9);
    EXPECT_EQ(block.at("AR+")[n], block.at("E")[n]);
    EXPECT_GT(block.at("E")[n], 0.0);
    EXPECT_EQ(block.at("ETHETA")[n], 0.0);
    EXPECT_EQ(block.at("POW-ALL")[n], 0.0);
  }
  EXPECT_GT(plasma, 100);
}

// The simulator without a mesh file, or with one its deck disagrees with:
// a clear message and a non-zero status.
TEST(DuvoProgram, MissingOrDisagreeingMeshStops) {
  {
    test::ScratchDir dir;
    test::write_file("jex.nam", meshed_deck().text());
    test::write_file("jex.dat", "");
    const ProcessRun p = test::run_program();
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(contains(p.err, "zoneplan.out")) << p.err;
  }
  {
    test::ScratchDir dir;
    test::write_mesh(test::make_mesh(test::small_chamber()));
    test::write_file("jex.nam", Deck::minimal().text());  // no metals
    test::write_file("jex.dat", "");
    const ProcessRun p = test::run_program();
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(contains(p.out, "The bottom boundary in \"ZONEPLAN.DAT\"      is not all metal.")) << p.out;
    EXPECT_TRUE(contains(p.err, "The right boundary in \"ZONEPLAN.DAT\"      is not all metal.")) << p.err;
    EXPECT_FALSE(std::filesystem::exists("jex.out"));
  }
}

TEST(DuvoProgram, BadStartIsAClearErrorAndNonZeroStatus) {
  struct Case {
    const char* name;
    bool nam, dat, out;
    std::string says;
  };
  const Case cases[] = {{"no jex.nam", false, true, false, "jex.nam"},
                        {"no jex.dat", true, false, false, "jex.dat"},
                        {"jex.out exists", true, true, true, "jex.out"}};
  for (const auto& c : cases) {
    test::ScratchDir dir;
    if (c.nam) test::write_file("jex.nam", Deck::minimal().text());
    if (c.dat) test::write_file("jex.dat", "");
    if (c.out) test::write_file("jex.out", "EARLIER RESULTS\n");
    const ProcessRun p = test::run_program();
    EXPECT_NE(p.status, 0) << c.name;
    EXPECT_LT(p.status, 128) << c.name << ": crashed";
    EXPECT_TRUE(contains(p.err, c.says)) << c.name << ": " << p.err;
    if (c.out) {
      EXPECT_EQ(test::read_file("jex.out"), "EARLIER RESULTS\n");
    }
  }
}

TEST(DuvoProgram, BadDeckIsAClearErrorAndNonZeroStatus) {
  struct Case {
    const char* name;
    Deck deck;
    std::string says;      // in the error message
    std::string reported;  // among the messages on the terminal (a refused start writes no jex.out)
  };
  std::vector<Case> cases;
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_KIN"] = "NOSUCHKEY = 1";
    cases.push_back({"unknown key", d, "NOSUCHKEY", "NOSUCHKEY"});
  }
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_VOK"] = "ISEED = 'A'";
    cases.push_back({"wrong type", d, "ISEED", "ISEED"});
  }
  {
    Deck d = Deck::minimal();
    d.species.clear();
    for (int n = 1; n <= 30; ++n) d.species.push_back(test::species_record("S" + std::to_string(n), "1.0"));
    d.species.push_back("*");
    cases.push_back({"long table", d, "25", "25"});
  }
  {
    Deck d = Deck::minimal();
    d.groups.erase("DATAIN_IO");
    cases.push_back({"missing group", d, "", "     ***** ERROR: DID NOT FIND DATAIN_IO ****"});
  }
  for (const auto& c : cases) {
    test::ScratchDir dir;
    test::write_file("jex.nam", c.deck.text());
    test::write_file("jex.dat", "");
    const ProcessRun p = test::run_program();
    EXPECT_NE(p.status, 0) << c.name;
    EXPECT_LT(p.status, 128) << c.name << ": crashed";
    EXPECT_TRUE(contains(p.err, c.says)) << c.name << ": " << p.err;
    EXPECT_TRUE(contains(p.out + p.err, c.reported)) << c.name;
    EXPECT_FALSE(std::filesystem::exists("jex.out")) << c.name;
  }
}

}  // namespace
}  // namespace duvo
