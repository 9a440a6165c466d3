// The main program: start-up order, the special set-up paths and the end of
// a run; the built program run on whole decks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "deck_builder.h"
#include "jex/calltrace.h"
#include "jex/jex_main.h"
#include "test_support.h"
#include "workcon.h"
#include "workjex.h"

namespace duvo {
namespace {

using test::Deck;

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

struct JexRun {
  int status = 0;
  std::string error;
  std::vector<std::string> calls;
  std::string report;
  std::vector<std::string> report_lines;
};

// Runs the main program in-process in a fresh directory.
JexRun run_jex(const std::string& deck, const std::vector<std::pair<std::string, std::string>>& files = {}) {
  test::ScratchDir dir;
  test::write_file("jex.nam", deck);
  test::write_file("jex.dat", "");
  for (const auto& [name, text] : files) test::write_file(name, text);
  zero_state_blocks();
  clear_call_trace();
  JexRun r;
  testing::internal::CaptureStdout();
  try {
    jex();
  } catch (const RunStop& s) {
    r.status = s.status;
  } catch (const std::exception& e) {
    r.status = 1;
    r.error = e.what();
  }
  testing::internal::GetCapturedStdout();
  close_all_units();
  r.calls = call_trace();
  r.report = test::read_file("jex.out");
  r.report_lines = test::read_lines("jex.out");
  return r;
}

class MainProgram : public ::testing::Test {
 protected:
  void TearDown() override {
    zero_state_blocks();
    clear_call_trace();
  }
};

TEST_F(MainProgram, StartUpCallsInOrder) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 3, IKINETICS = 1, IPCMCVELO = 1, ISURFACE = 2, INODE_LIST = 1";
  d.groups["DATAIN_MODELS"] = "IFLOW = 1";
  const JexRun r = run_jex(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  const std::vector<std::string> expected{"readmesh", "siftit",   "check_input", "stencils_nodelist", "geomjex",
                                          "check_pcmcvelo", "diag_path", "read_sf", "wafer", "readflow",
                                          "run_iterations"};
  EXPECT_EQ(r.calls, expected);
  ASSERT_FALSE(r.report_lines.empty());
  EXPECT_TRUE(contains(r.report_lines.back(), "COMPUTER TIME USED: "));
  EXPECT_EQ(workjexi2.ITER, 4);
}

TEST_F(MainProgram, NoMechanismWithoutElectronsOrKinetics) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_MODULES"] = "IVOK = 0, IKINETICS = 0, ITERATIONS = 0";
  const JexRun r = run_jex(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  // No mechanism, and no iteration when ITERATIONS is 0.
  const std::vector<std::string> expected{"readmesh", "check_input", "geomjex", "wafer"};
  EXPECT_EQ(r.calls, expected);
  EXPECT_EQ(jexmain.IUSIFT, 20);
  EXPECT_TRUE(contains(r.report, "COMPUTER TIME USED: "));
}

TEST_F(MainProgram, SpeciesExclusionRewritesTheMechanismFirst) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_MODULES"] = "IVOK = -1, IEXCLUDE = 1";
  const JexRun r = run_jex(d.text(), {{"jex.exc", "CL-\n"}});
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
  for (const Case c : {Case{5, 1}, Case{0, 0}}) {
    Deck d = Deck::minimal();
    d.groups["DATAIN_MODULES"] = "ILOOKINIT = 1, ITERATIONS = 40, ISURFACE = 3, IPCMC = 0";
    d.groups["DATAIN_IO"] = "IWJEX = " + std::to_string(c.iwjex) + ", ITECPLOT = 7, IMOVIE = 1, IMOVIE_JEX = 2";
    d.groups["DATAIN_EBEAM"] = "IEBEAM = 1, ISECONDARY = 1";
    const JexRun r = run_jex(d.text());
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(workjexi2.ITERATIONS, 1);
    EXPECT_EQ(workjexi2.IWJEX, c.expected);
    EXPECT_EQ(workjexi2.ITECPLOT, 1);
    EXPECT_EQ(workjexi2.ISURFACE, 0);
    EXPECT_EQ(workjexi2.IEBEAM, 0);
    EXPECT_EQ(workjexi2.ISECONDARY, 0);
    EXPECT_EQ(workjexi4.IMOVIE, 0);
    EXPECT_EQ(workjexi2.IMOVIE_JEX, 0);
    // diag_path ran before the mode switched the surface model off.
    const std::vector<std::string> expected{"readmesh", "siftit", "check_input", "geomjex", "diag_path",
                                            "read_sf", "wafer", "valint", "run_iterations"};
    EXPECT_EQ(r.calls, expected);
  }
}

TEST_F(MainProgram, ControllerMultipliesTheIterations) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_MODULES"] = "ICONTROL = 1, ITERATIONS = 10";
  d.groups["DATAIN_CONTROLLER"] = "ICONTROL_CASES = 3, ITERATIONS_FIRST = 5";
  d.groups["DATAIN_IO"] = "IWJEX = -1, ITECPLOT = 20";
  const JexRun r = run_jex(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.ITERATIONS, 35);
  EXPECT_EQ(jexmain.CONVERGE, 1.0E-30f);
  EXPECT_EQ(jexmain.ICONTROL_CASE, 1);
  EXPECT_EQ(jexmain.ICONTROL_ITERS, -4);
  EXPECT_EQ(workjexi2.IWJEX, 20);  // -1 -> 35, then limited by ITECPLOT
  EXPECT_EQ(workjexi2.ITER, 36);
}

TEST_F(MainProgram, SurfaceOnlyPassStopsAfterSetUp) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_MODULES"] = "ISURFACE = -1, ITERATIONS = 9";
  const JexRun r = run_jex(d.text());
  EXPECT_EQ(r.status, 0) << r.error;
  const std::vector<std::string> expected{"readmesh", "siftit", "check_input", "geomjex", "diag_path",
                                          "read_sf", "wafer", "rerate_sf", "diag_tec"};
  EXPECT_EQ(r.calls, expected);
  EXPECT_EQ(workjexi2.ISURFACE, 1);
  EXPECT_EQ(workjexi2.ITERATIONS, 2);
  EXPECT_FALSE(contains(r.report, "COMPUTER TIME USED"));
}

TEST_F(MainProgram, AerosolOptionStops) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_MODULES"] = "IAEROSOL = 1, ITERATIONS = 2";
  const JexRun r = run_jex(d.text());
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(contains(r.report, "You are running the Aerosol option with IAEROSOL=1"));
  EXPECT_EQ(r.calls.back(), "aerosol_subs");
}

// ---------------------------------------------------------------------------
// The built program.

struct ProcessRun {
  int status;
  std::string out, err;
};

ProcessRun run_duvo() {
  const int rc = std::system((std::string(DUVO_EXE) + " > stdout.txt 2> stderr.txt < /dev/null").c_str());
  ProcessRun p{WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc), test::read_file("stdout.txt"),
               test::read_file("stderr.txt")};
  return p;
}

TEST(DuvoProgram, MinimalDeckRunsToTheEnd) {
  test::ScratchDir dir;
  Deck d = Deck::minimal();
  d.title = "MINIMAL ARGON DECK";
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 1";
  test::write_file("jex.nam", d.text());
  test::write_file("jex.dat", "");
  const ProcessRun p = run_duvo();
  EXPECT_EQ(p.status, 0) << p.err;
  const auto lines = test::read_lines("jex.out");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[2], " MINIMAL ARGON DECK" + std::string(79 - 18, ' '));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "     COMPUTER TIME USED:  0: 0: 0: 0 (DAYS:HOURS:MINS:SECS)");
}

TEST(DuvoProgram, BundledExampleRuns) {
  test::ScratchDir dir;
  for (const char* f : {"jex.nam", "jex.dat"})
    std::filesystem::copy_file(test::source_path(std::string("examples/icp_argon/") + f), f);
  const ProcessRun p = run_duvo();
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_TRUE(contains(test::read_file("jex.out"), "COMPUTER TIME USED"));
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
    const ProcessRun p = run_duvo();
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
    std::string says;      // in the terminal message
    std::string reported;  // in jex.out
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
    const ProcessRun p = run_duvo();
    EXPECT_NE(p.status, 0) << c.name;
    EXPECT_LT(p.status, 128) << c.name << ": crashed";
    EXPECT_TRUE(contains(p.err, c.says)) << c.name << ": " << p.err;
    EXPECT_TRUE(contains(test::read_file("jex.out"), c.reported)) << c.name;
  }
}

}  // namespace
}  // namespace duvo
