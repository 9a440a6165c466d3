// The option checks as a whole: the frame (entry, neutral-gas-only override,
// end steps), rules that need more than one change, the size switches of
// the build, all errors reported before the run stops, warnings that never
// stop it, and the built program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "check_fixture.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc8.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexd8.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"

namespace duvo {
namespace {

using test::Lines;
using test::OptionChecks;
using test::Pass;
using test::base_configuration;

TEST_F(OptionChecks, BaseConfigurationHasNoError) {
  EXPECT_FALSE(base_.error);
  for (const auto& m : base_.messages) EXPECT_FALSE(m.error) << m.lines.at(2);
}

// ---------------------------------------------------------------------------
// Entry, neutral-gas-only override and end steps.

TEST_F(OptionChecks, NegativeFrequencyIsFlagged) {
  workjexd1.FREQ = -13.56E6;
  run();
  EXPECT_EQ(workjexd1.FREQ, 13.56E6);
  EXPECT_EQ(workjexi2.IFREQ_NEG, 1);
  base_configuration();
  workjexd1.FREQ = 0.0;
  run();
  EXPECT_EQ(workjexi2.IFREQ_NEG, 0);
}

TEST_F(OptionChecks, NeutralGasOnlyRunPinsThePlasmaSettings) {
  struct Guess {
    float rffac;
    int numguess;
  };
  for (const Guess g : {Guess{50.0f, 10}, Guess{1.0f, 1}, Guess{8.0f, 4}}) {
    base_configuration();
    workjexi2.INOPLASMA = 1;
    workjexi2.ITARSEL = 1;
    workjexi2.IEBEAM = 1;
    workjexr5.RFFAC = g.rffac;
    workjexr5.DTPOS = 2.0e-6f;
    workjexr2.TGAS(1) = 580.0f;
    const Pass r = run();
    EXPECT_FALSE(r.outcome.error) << g.rffac;
    EXPECT_EQ(workjexi4.NUMGUESS, g.numguess) << g.rffac;
    EXPECT_EQ(workjexi2.ITARSEL, 0);
    EXPECT_EQ(workjexi2.IEBEAM, 0);
    EXPECT_EQ(workjexi4.IVOK, 0);
    EXPECT_EQ(workjexi2.IKINETICS, 1);
    EXPECT_EQ(workjexi2.ITRF, 10);
    EXPECT_FLOAT_EQ(workjexr4.TE, 0.05f);  // 580 K in electronvolts
    EXPECT_EQ(workjexr2.TEUPPERLIM, workjexr4.TE);
    // NUMGUESS cycles of the pseudo frequency fill half a position step.
    EXPECT_NEAR(workjexd1.FREQ, 2.0 * g.numguess / 2.0e-6, 1e-6 * workjexd1.FREQ);
    EXPECT_FLOAT_EQ(workjexr5.TGUESS, 1.0e-6f);
    EXPECT_FLOAT_EQ(static_cast<float>(workjexd2.DTKINMAX), 2.0e-6f / g.rffac);
  }
}

TEST_F(OptionChecks, EndStepsSetTheRestartCounterAndMovieMode) {
  workjexi2.IRESTART_ITERS = 0;
  workjexi2.IRESTART = 1;
  workjexi2.IMOVIE_JEX = 1;
  workjexi2.IMOVIE_TEC1D = 3;
  run();
  EXPECT_EQ(workjexi2.IRESTART_ITERS, 1);
  EXPECT_EQ(workjexi2.IRESTART_COUNT, 0);
  EXPECT_EQ(workjexi2.IMOVIE_JEX, 2);
  EXPECT_EQ(workjexi2.IMOVIE_TEC1D, 3);
  base_configuration();
  workjexi2.IRESTART_ITERS = 5;
  run();
  EXPECT_EQ(workjexi2.IRESTART_COUNT, 4);
  EXPECT_EQ(workjexi2.IMOVIE_JEX, 0);
}

TEST_F(OptionChecks, RegionConditionsKeptAsRead) {
  run();
  EXPECT_EQ(workjexr2.TGAS_SAVED(1), 300.0f);
  EXPECT_EQ(workjexr2.PRES_SAVED(1), 10.0f);
}

// ---------------------------------------------------------------------------
// Rules with more than one message or a figure.

TEST_F(OptionChecks, HarmonicsFollowTheOnTheFlyStatistics) {
  workjexi2.IONTHEFLY = 5;
  workjexi2.ICOUNTONFLY = 1;
  workjexi2.IHARMONIC = 3;
  workjexi2.IBETTERSTATS = 1;
  const Pass r = run();
  EXPECT_EQ(workjexi2.IHARMONIC, 5);
  EXPECT_EQ(workjexi2.IBETTERSTATS, 5);
  EXPECT_TRUE(has_line(r.outcome, "     IHARMONIC IS BEING SET TO IONTHEFLY."));
  EXPECT_TRUE(has_line(r.outcome, "     IBETTERSTATS IS BEING SET TO IHARMONIC."));
}

// A negative pass count of the on-the-fly sources is an error naming the
// key (whatever the build's on-the-fly arrays).
TEST_F(OptionChecks, NegativeSourcePassCount) {
  workjexi2.IONTHEFLY = 2;
  workjexi2.ICOUNTONFLY = -1;
  const Pass r = run();
  EXPECT_TRUE(has_line(r.outcome, "     ICOUNTONFLY =   -1 < 0 WHILE IONTHEFLY =    2 WHICH IS NOT PERMITTED."));
  EXPECT_TRUE(r.outcome.error);
}

TEST_F(OptionChecks, SpeciesListsComparedByName) {
  workjexi2.NSPEC_NAM = 3;
  workjexc1.CSPEC_NAM(2) = "AR*";
  workjexc1.CSPEC_NAM(3) = "E";
  const Pass r = run();
  const auto got = added(r.outcome);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].lines, (Lines{"", "", "**** ERROR ****", "     THE NUMBER OF SPECIES IN jex.dat DOES NOT MATCH THE",
                                 "     NUMBER OF SPECIES IN jex.nam."}));
  EXPECT_EQ(got[1].lines, Lines{"          AR*        is in jex.nam but not jex.dat."});
  EXPECT_EQ(got[2].lines, Lines{"          E          is in jex.nam but not jex.dat."});
  EXPECT_EQ(got[3].lines, Lines{"          AR^        is in jex.dat but not jex.nam."});
  EXPECT_TRUE(r.outcome.error);
  // Equal counts: names are not compared.
  base_configuration();
  workjexc1.CSPEC_NAM(2) = "AR*";
  EXPECT_FALSE(run().outcome.error);
}

TEST_F(OptionChecks, PhotonSpeciesAndBeam) {
  struct PhotonCase {
    int flag, ihvbeam, iradtrans;
    std::vector<std::string> texts;
  };
  const PhotonCase cases[] = {
      {2, 1, 0, {}},
      {1, 0, 0, {"     THERE HV SPECIES IN jex.dat AND IHVBEAM=0."}},
      {1, 1, 0, {"     THERE HV SPECIES IN jex.dat BUT NO REACTIONS."}},
      {0, 1, 1, {"     THERE HV NO SPECIES IN jex.dat AND IHVBEAM > 0.", "     IHVBEAM > 0 and IRADTRANS > 0, which is not allowed."}},
  };
  for (const PhotonCase& c : cases) {
    base_configuration();
    workjexi2.IHVBEAM = c.ihvbeam;
    workjexi10.IRADTRANS = c.iradtrans;
    const Pass r = run(c.flag);
    std::vector<std::string> texts;
    for (const auto& m : added(r.outcome))
      for (const auto& l : m.lines)
        if (l.find("HV") != std::string::npos) texts.push_back(l);
    EXPECT_EQ(texts, c.texts) << c.flag << c.ihvbeam << c.iradtrans;
  }
}

TEST_F(OptionChecks, PcmcStartLimitedByTheAveragingWindow) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 30;
  workjexi2.IPCMC_PROF_AVE = 20;
  const Pass r = run();
  EXPECT_EQ(workjexi2.IPCMC_START, 20);
  EXPECT_TRUE(has(r.outcome, {"", "", "****WARNING****", "     IPCMC_START is being set to IPCMC_PROF_AVE.", "", ""}));
  // SURFFRAC at its default 0.25 becomes 1 with a warning.
  EXPECT_TRUE(has(r.outcome, {"", "", "****WARNING****", "     IPCMC_START > 0 and abs(IPCMC_PROF_AVE) > 0",
                              "     and SURFFRAC =0.2500. SETTING SURFFRAC=1.", "", ""}));
  EXPECT_EQ(workjexpc.SURFFRAC, 1.0f);
  EXPECT_EQ(workjexi2.ISPUT_PCMC, -1);
}

TEST_F(OptionChecks, PcmcAveragesOverTheLastPulsePeriod) {
  struct Pulse {
    float period, dtpos;
    int prof_ave, start;
    bool late_warning;
  };
  // 25/0.25 = 100 iterations: the whole run; 22.5/0.25 = 90: the last 90.
  for (const Pulse p : {Pulse{25.0f, 0.25f, 0, 0, false}, Pulse{22.5f, 0.25f, 10, 5, false}}) {
    base_configuration();
    workjexi2.IPCMC = 1;
    workjexi2.IPCMC_START = 5;
    workjexi2.IPCMC_PROF_AVE = -1;
    workjexi2.ICOILPULSE = 1;
    workjexr5.COILPULSE_TPERIOD = p.period;
    workjexr5.DTPOS = p.dtpos;
    const Pass r = run();
    EXPECT_EQ(workjexi2.IPCMC_PROF_AVE, p.prof_ave);
    EXPECT_EQ(workjexi2.IPCMC_START, p.start);
    char line[64];
    std::snprintf(line, sizeof line, "     IPCMC_PROF_AVE=%4d which allows", p.prof_ave);
    EXPECT_TRUE(has_line(r.outcome, line));
    EXPECT_FALSE(has_line(r.outcome, "     In order to average IEADS, IPCMC_START > 0."));
  }
}

TEST_F(OptionChecks, PcmcSkippedWhenOffAndStartBeyondTheRun) {
  workjexi2.IPCMC = 0;
  workjexi2.IPCMC_START = 101;
  workjexi2.IPCMCSPEC = 5;  // would be an error with the PCMC on
  const Pass r = run();
  EXPECT_TRUE(added(r.outcome).empty());
  EXPECT_EQ(workjexi2.ISPUT_PCMC, -1);
}

TEST_F(OptionChecks, PcmcStartAtTheLastIterationStillTestsSpecies) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 100;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "XE";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  const Pass r = run();
  EXPECT_TRUE(has_line(r.outcome, "     If IPCMC_START > 0, then IPCMC < ITERATIONS."));
  EXPECT_TRUE(has_line(r.outcome, "     IPCMC=1 or IPCMC_START > 0: Species XE        "));
  EXPECT_TRUE(r.outcome.error);
}

TEST_F(OptionChecks, SputterCouplingToPcmcStatistics) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 0;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "AR^";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi2.IMATSTATS = 1;
  workjexc3.CMATSTATS(1) = "M";
  run();
  EXPECT_EQ(workjexi2.ISPUT_PCMC, -1);  // averaging rules need IPCMC_START > 0
}

TEST_F(OptionChecks, PcmcSpeciesFoundAmongPhotonsOnlyWithRadiation) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMCSPEC = 2;
  workjexc1.CPCMCSPEC(1) = "EB-";
  workjexc1.CPCMCSPEC(2) = "HV1";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi10.IHVTRANSITION = 1;
  workjexc8.CHVTRANS(1) = "HV1";
  const std::string missing = "     IPCMC=1 or IPCMC_START > 0: Species HV1       ";
  EXPECT_TRUE(has_line(run().outcome, missing));
  base_configuration();
  workjexi2.IPCMC = 1;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "HV1";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi10.IRADTRANS = 1;
  workjexi10.IHVTRANSITION = 1;
  workjexc8.CHVTRANS(1) = "HV1";
  EXPECT_FALSE(has_line(run().outcome, missing));
}

TEST_F(OptionChecks, PulseTablesFilledAndTested) {
  workjexi2.ITARSEL = 1;
  workjexi2.ICOILP = 2;
  workjexi2.ICOILPULSE = -4;  // four points
  workjexr5.COILPULSE_TPERIOD = 1.0e-5f;
  workjexr5.DTPOS = 2.5e-6f;  // exactly a quarter period: allowed
  Workjexr5& r5 = workjexr5;
  const float t[] = {0.0f, 0.3f, 0.6f, 1.0f};
  for (int n = 1; n <= 4; ++n) {
    r5.COILPULSE_TIME(n) = t[n - 1];
    r5.COILPULSE_POWER(n) = n == 2 ? 500.0f : 100.0f;
    r5.COILPULSE_TIME2(n) = t[n - 1];
    r5.COILPULSE_POWER2(n) = static_cast<float>(n);  // not periodic
  }
  const Pass r = run();
  EXPECT_EQ(r5.COILPULSE_TTAB(1, 2), 0.3f);
  EXPECT_EQ(r5.COILPULSE_PTAB(1, 2), 500.0f);
  EXPECT_EQ(r5.COILPULSE_PTAB(2, 4), 4.0f);
  const auto got = added(r.outcome);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lines, (Lines{"", "     **** ERROR ****", "     FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...",
                                 "     COILPULSE_POWER 2(1) is not equal to ",
                                 "     COILPULSE_POWER 2(ABS(ICOILPULSE)) which is ",
                                 "     required for a pulse periodic waveform.", ""}));
}

TEST_F(OptionChecks, ElectronImpactReactionsCountedFromTheSpeciesTable) {
  workjexi4.ISNUM = 4;
  workjexc1.SPNAME(3) = "E";
  workjexc1.SPNAME(4) = "HV";
  const auto table = [](const SpeciesName& n) -> std::int32_t {
    if (n == "AR") return 5;
    if (n == "AR^") return 2;
    return 0;  // "E" is not in the table; the photon has no processes
  };
  CheckRun counts;
  testing::internal::CaptureStdout();
  check_eimpact_count(counts, table);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(workjexi2.NREAC_EIMPACT, 7);
  EXPECT_FALSE(counts.failed());

  CheckRun over;
  testing::internal::CaptureStdout();
  check_eimpact_count(over, [](const SpeciesName&) { return std::int32_t{100}; });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(workjexi2.NREAC_EIMPACT, 400);
  const CheckOutcome o = over.take();
  ASSERT_EQ(o.messages.size(), 1u);
  EXPECT_TRUE(o.error);
  EXPECT_EQ(o.messages[0].sink, Sink::TerminalFirst);
  EXPECT_EQ(o.messages[0].lines, (Lines{"", "     **** Error ****", "     Number of e-impact reactions from sigmabank =",
                                        "      400 > IREACDIM =  350.", "     Increase IREACDIM in jexbig.mac and jexa.mac.",
                                        "     No build of this project has IREACDIM >= 400 (every build has 350);",
                                        "     a larger limit needs an edit of src/include/jexbig.h.in and a rebuild."}));
}

// The radiative decay of a line is a reaction with the upper level as its
// one reactant and, unless the lower level is "-", the lower level as its
// one product (species 1 AR, 2 AR^ of the base configuration).
TEST_F(OptionChecks, RadiativeDecayFoundInTheMechanism) {
  struct Case {
    const char* name;
    std::vector<int> reactants, products;
    const char* lower;
    bool refused;
  };
  const Case cases[] = {
      {"AR^ > AR", {2}, {1}, "AR", false},
      {"AR^ > AR + AR", {2}, {1, 1}, "AR", true},
      {"AR^ > AR + AR, any lower level", {2}, {1, 1}, "-", false},
      {"AR^ + AR > AR", {2, 1}, {1}, "-", true},
      {"AR > AR^", {1}, {2}, "AR", true},
  };
  for (const Case& c : cases) {
    base_configuration();
    workjexi10.IRADTRANS = 1;
    workjexi10.IHVTRANSITION = 1;
    workjexi10.INOISOTOPES(1) = 1;
    workjexc8.CUP(1) = "AR^";
    workjexc8.CLO(1) = c.lower;
    workjexd8.XTNATURAL(1) = 2.0e-9;
    workjexd8.XCENTERWAVE(1) = 106.7;
    workjexi2.IRNUM = 1;
    Workjexi1& i1 = workjexi1;
    for (std::size_t k = 0; k < c.reactants.size(); ++k) i1.IRXSPEC(static_cast<int>(k) + 1, 1) = c.reactants[k];
    for (std::size_t k = 0; k < c.products.size(); ++k) i1.IRXSPEC(static_cast<int>(k) + 6, 1) = c.products[k];
    i1.NRXREAC(1) = static_cast<int>(c.reactants.size());
    i1.NRXPEND(1) = 5 + static_cast<int>(c.products.size());
    const Pass r = run();
    bool said = false;
    for (const auto& m : r.outcome.messages)
      for (const auto& l : m.lines) said = said || l.find("no reaction of jex.dat decays CUP( 1) = AR^") != std::string::npos;
    EXPECT_EQ(said, c.refused) << c.name;
  }
}

TEST_F(OptionChecks, ElectronImpactReactionsOfTheBuiltInTable) {
  // AR has 5 processes and AR^ 2; the electron is not in the table and the
  // photon has none.
  workjexi4.ISNUM = 4;
  workjexi2.NSPEC_NAM = 4;
  for (int s : {3, 4}) {
    workjexc1.SPNAME(s) = s == 3 ? "E" : "HV";
    workjexc1.CSPEC_NAM(s) = workjexc1.SPNAME(s);
  }
  EXPECT_FALSE(run().outcome.error);
  EXPECT_EQ(workjexi2.NREAC_EIMPACT, 7);
}

TEST_F(OptionChecks, MessagesGoWhereTheirRuleSays) {
  workjexi2.IMOM_NMOM = 1;  // terminal first
  workjexi2.IMOM = 0;
  workjexi2.NMOM = 1;
  workjexi2.IEBEAM = 1;  // beam-bulk: report only
  workjexi2.IEBEAM_BULK = 1;
  workjexi2.IEE = 0;
  workjexi2.IPARTMAXEB = 2000;
  const Pass r = run();
  for (const auto& m : added(r.outcome)) {
    const std::string& text = m.lines.at(m.lines.size() > 3 ? 3 : m.lines.size() - 1);
    if (text.find("IMOM_NMOM") != std::string::npos) {
      EXPECT_EQ(m.sink, Sink::TerminalFirst) << text;
    } else if (text.find("IEBEAM_BULK") != std::string::npos) {
      EXPECT_EQ(m.sink, Sink::ReportOnly) << text;
    } else {
      EXPECT_EQ(m.sink, Sink::ReportFirst) << text;
    }
  }
  // Report-only lines reach jex.out and not the terminal.
  const std::string report = test::read_file("jex.out");
  EXPECT_NE(report.find("IEE=0 (or not equal to 1) and IEBEAM_BULK > 0"), std::string::npos);
  EXPECT_EQ(r.terminal.find("IEE=0 (or not equal to 1) and IEBEAM_BULK > 0"), std::string::npos);
  EXPECT_NE(r.terminal.find("IMOM_NMOM = 1 and IMOM = 0."), std::string::npos);
  EXPECT_NE(report.find("IMOM_NMOM = 1 and IMOM = 0."), std::string::npos);
}

TEST_F(OptionChecks, SolverThreadCountPassedToTheStub) {
  workjexi4.IPARALLEL_OPENMP = 1;
  workjexi4.NUM_THREADS = 4;
  workjexi4.IPOISSON_SPARSE_TYPE = 1;
  const Pass r = run();
  const Lines stub{"", "", "****WARNING****", "     IPARRALLEL_OPENMP = 1 and NUM_THREADS > 0 while linking",
                   "     with SOLVERSTUB. This is permitted to execute", "     code that was optimized for use with OpenMP. If the,",
                   "     the code is compiled to run in parallel, the number",
                   "     of threads must be set by setting a system parameter:", "     setenv OMP_NUM_THREADS 4 ", ""};
  std::string block;
  for (const auto& l : stub) block += l + "\n";
  EXPECT_NE(r.terminal.find(block), std::string::npos);
  EXPECT_NE(test::read_file("jex.out").find(block), std::string::npos);
  EXPECT_FALSE(r.outcome.error);
}

// When the start-up checks hand the thread count on: with the kinetics on and
// a library solver, or with OpenMP sweeps and another solver; never with a
// zero count. The stub answers each hand-over with one warning.
struct ThreadCase {
  const char* name;
  std::int32_t ikinetics, iparallel_openmp, num_threads, solver_type;
  int warnings;
};

class SolverThreadHandOver : public OptionChecks, public ::testing::WithParamInterface<ThreadCase> {};

TEST_P(SolverThreadHandOver, WarnsOncePerHandOver) {
  const ThreadCase& c = GetParam();
  workjexi2.IKINETICS = c.ikinetics;
  workjexi4.IPARALLEL_OPENMP = c.iparallel_openmp;
  workjexi4.NUM_THREADS = c.num_threads;
  workjexi4.IPOISSON_SPARSE_TYPE = c.solver_type;
  const std::string report_before = test::read_file("jex.out");
  const Pass r = run();
  const std::string report = test::read_file("jex.out").substr(report_before.size());
  const auto count = [](const std::string& text) {
    int n = 0;
    for (auto p = text.find("with SOLVERSTUB."); p != std::string::npos; p = text.find("with SOLVERSTUB.", p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(r.terminal), c.warnings);
  EXPECT_EQ(count(report), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, SolverThreadHandOver,
    ::testing::Values(ThreadCase{"OpenMpSweeps", 0, 1, 4, 1, 1}, ThreadCase{"OpenMpSweepsNoCount", 0, 1, 0, 1, 0},
                      ThreadCase{"KineticsOtherSolver", 1, 0, 4, 1, 0},
                      ThreadCase{"KineticsLibrarySolver", 1, 0, 4, 3, 1},
                      ThreadCase{"KineticsDirectNoCount", 1, 0, 0, 4, 0},
                      ThreadCase{"OpenMpAndLibrarySolverNoKinetics", 0, 1, 4, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Size switches: an option whose module the build leaves at size one is an
// error there, and accepted where the switch is on.

struct SwitchCase {
  const char* name;
  int isizeparam;
  std::function<void()> change;
  const char* line;  // the error line that names the switch
};

const SwitchCase kSwitchCases[] = {
    {"Sputtering", ISIZEPARAM18, [] { workjexi2.ISPUTTER = 1; }, "     ISPUTTER > 0 but ISIZEPARAM18 is not equal 1."},
    {"ElectronStatisticsStore", ISIZEPARAM1, [] { workjexi2.IST_STORE = 1; },
     "     ISIZEPARAM1=0 (or not equal to 1) and IST_STORE > 0 WHICH IS NOT ALLOWED."},
    {"ElectronElectronCollisions", ISIZEPARAM4,
     [] {
       workjexi2.IEE = 1;
       workjexi2.IONSCAT = 1;
     },
     "     ISIZEPARAM4=0 (or not equal to 1) and IEE=1 WHICH IS NOT ALLOWED."},
    {"RadiationTransport", ISIZEPARAM5, [] { workjexi10.IRADTRANS = 1; },
     "     ISIZEPARAM5=0 (or not equal to 1) and IRADTRANS > 0 WHICH IS NOT ALLOWED."},
    {"SparsePotentialSolver", ISIZEPARAM7, [] { workjexi4.IPOISSON_SPARSE = 1; },
     "     ISIZEPARAM7=0 (or not equal to 1) and IPOISSON_SPARSE > 0 WHICH IS NOT ALLOWED."},
    {"ImplicitElectrons", ISIZEPARAM8,
     [] {
       workjexi4.IEIMPLICIT = 2;
       workjexi4.IPOISSON_SPARSE = 1;
     },
     "     ISIZEPARAM8=0 (or not equal to 1) and IEIMPLICIT > 0 WHICH IS NOT ALLOWED."},
    {"IonMonteCarlo", ISIZEPARAM10, [] { workiivok2.IIVOK_ITER = 1; },
     "     ISIZEPARAM10=0 (or not equal to 1) and IIVOK_ITER > 0 WHICH IS NOT ALLOWED."},
    {"FullWaveSolver", ISIZEPARAM11,
     [] {
       workjexi2.IMAXWELL = 1;
       workjexi2.IRIE = 1;
       workjexi4.ITAVEK = 3;
     },
     "     ISIZEPARAM11=0 (or not equal to 1) and IMAXWELL > 0 WHICH IS NOT ALLOWED."},
    {"DirectSimulationSputtering", ISIZEPARAM12, [] { workjexi2.IDSMC = 1; },
     "     ISIZEPARAM12=0 (or not equal to 1) and IDSMC > 0 WHICH IS NOT ALLOWED."},
    {"ElectronMomentum", ISIZEPARAM13,
     [] {
       workjexi2.IEMOM = 2;
       workjexi4.ICONDUCTION = 1;
     },
     "     ISIZEPARAM13=0 (or not equal to 1) and IEMOM > 0 WHICH IS NOT ALLOWED."},
    {"PcmcPulseGradients", ISIZEPARAM16,
     [] {
       workjexi2.IPCMC = 1;
       workjexi2.IPCMC_DXNPULSE = 1;
       workjexi2.IPCMCSPEC = 1;
       workjexc1.CPCMCSPEC(1) = "AR^";
       workjexi2.NPCMCMAX(1) = 10;
       workjexi2.NPCMCMIN(1) = 1;
     },
     "     ISIZEPARAM16=0 (or not equal to 1) and IPCMC_DXNPULSE > 0 which is not allowed."},
    {"Multigrid", ISIZEPARAM17, [] { workjexi4.ISOR_MULTIGRID = 5; },
     "     ISIZEPARAM17=0 (or not equal to 1) and ISOR_MULTIGRID = 1 which is not allowed."},
    {"ThreadedElectronMonteCarlo", ISIZEPARAM20, [] { workjexi2.IVOK_THREADS = -2; },
     "     ISIZEPARAM20=0 (or not equal to 1) and IVOK_THREADS > 0 which is not allowed."},
    {"SurfaceKinetics", ISIZEPARAM21, [] { workjexi2.ISURF = 1; },
     "     ISIZEPARAM21=0 (or not equal to 1) and ISURF > 0 which is not allowed."},
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SizeSwitches : public OptionChecks, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SizeSwitches, RefusedOnlyWhereTheSwitchIsOff) {
  const SwitchCase& c = GetParam();
  c.change();
  const Pass r = run();
  EXPECT_EQ(has_line(r.outcome, c.line), c.isizeparam != 1);
  if (c.isizeparam != 1) {
    EXPECT_TRUE(r.outcome.error);
    // The refusal names the build that has the arrays.
    EXPECT_TRUE(has_line(r.outcome, "     The full build of this project has these arrays: cmake --preset full"));
  }
}

INSTANTIATE_TEST_SUITE_P(OptionChecks, SizeSwitches, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The arrays of the full build that a run leaves unused are named in one
// warning; the default build has none of them.
TEST_F(OptionChecks, OversizeWarningsFollowTheBuild) {
  // Only advice: the base run has no error in either build.
  EXPECT_FALSE(base_.error);
  const Lines head{"", "", "****WARNING****", "     This build carries arrays that the run does not use; they take memory,",
                   "     nothing else (the default build has them at size one):"};
  Lines all = head;
  for (const char* l : {"       the full-wave field (IMAXWELL = 0)", "       the electron momentum equations (IEMOM = 0)",
                        "       the velocity box of the plasma-chemistry Monte Carlo (IPCMCVELO = 0)",
                        "       slices  1 to 24 of the threaded electron push (IVOK_THREADS =  0)"})
    all.push_back(l);
  EXPECT_EQ(has(base_, all), kFullSize);
  int unused = 0;
  for (const auto& m : base_.messages)
    for (const auto& l : m.lines) unused += l.find("arrays that the run does not use") != std::string::npos;
  EXPECT_EQ(unused, kFullSize ? 1 : 0);
  EXPECT_TRUE(has_line(base_, "     ITARSEL=0 and ICOILPDIM= 2 > 1. This results"));

  // Eight slices of the threaded push, the full-wave field on: the rest.
  workjexi2.IVOK_THREADS = 8;
  workjexi2.IMAXWELL = 2;
  const Pass r = run();
  Lines rest = head;
  for (const char* l : {"       the electron momentum equations (IEMOM = 0)",
                        "       the velocity box of the plasma-chemistry Monte Carlo (IPCMCVELO = 0)",
                        "       slices  9 to 24 of the threaded electron push (IVOK_THREADS =  8)"})
    rest.push_back(l);
  EXPECT_EQ(has(r.outcome, rest), kFullSize);
}

TEST_F(OptionChecks, LowFrequencyRfNeedsItsSizeSwitch) {
  workjexi2.IFREQ_LF = 1;
  workjexi2.IPCMC = 1;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "AR^";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi2.IEBINSPCMC = 10;
  workjexi2.ITHBINSPCMC = 3;
  workjexpc.EMAXIPCMC = 50.0f;
  workjexpc.THMAXIPCMC = 90.0f;
  workjexpc.EMAXNPCMC = 1.0f;
  workjexpc.THMAXNPCMC = 90.0f;
  workjexi2.IRIE = 1;
  const Pass r = run();
  if constexpr (ISIZEPARAM22 == 1) {
    EXPECT_FALSE(r.outcome.error);
  } else {
    // Every other low-frequency rule holds, and still the run stops.
    const auto got = added(r.outcome);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lines, (Lines{"", "", "**** ERROR ****",
                                   "     ISIZEPARAM22=0 (or not equal to 1) and IFREQ_LF = 1 which is not allowed.",
                                   "     Set ISIZEPARAM22=1, rewrite jexbig.mac,jexa.mac and recompile.",
                                   "     The full build of this project has these arrays: cmake --preset full"}));
    EXPECT_TRUE(r.outcome.error);
  }
}

TEST_F(OptionChecks, ThreadSlotsOfTheBuild) {
  workjexi2.IVOK_THREADS = 2;
  const Pass r = run();
  if constexpr (ITHREADDIM == 1) {
    EXPECT_TRUE(has(r.outcome, {"", "", "**** ERROR ****", "     IVOK_THREADS=   2 > ITHREADDIM =    1 WHICH IS NOT ALLOWED.",
                                "     The full build of this project has ITHREADDIM = 24: cmake --preset full"}));
  } else {
    EXPECT_FALSE(has_line(r.outcome, "     IVOK_THREADS=   2 > ITHREADDIM =   24 WHICH IS NOT ALLOWED."));
    EXPECT_FALSE(r.outcome.error);
    // Beyond the full build's slots: no build has them.
    workjexi2.IVOK_THREADS = 30;
    EXPECT_TRUE(has(run().outcome, {"", "", "**** ERROR ****", "     IVOK_THREADS=  30 > ITHREADDIM =   24 WHICH IS NOT ALLOWED.",
                                    "     No build of this project has ITHREADDIM >= 30 (the full build has 24);",
                                    "     a larger limit needs an edit of src/include/jexbig.h.in and a rebuild."}));
  }
}

// ---------------------------------------------------------------------------
// The stop.

TEST_F(OptionChecks, AllErrorsReportedThenTheRunStops) {
  workjexi2.ITARSEL = 1;
  workjexi2.ITARSEL_TENSOR = 1;
  workjexi2.IREGIONS = -2;
  workjexi2.IXZ = 2;
  workjexi2.ISHEATH = 1;  // a warning among them
  workjexi2.ITHINSHEATH = 0;
  std::int32_t flag = 0;
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    check_input(flag);
  } catch (const RunStop& s) {
    status = s.status;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(unit_is_open(kReportUnit));  // closed and kept
  const std::string report = test::read_file("jex.out");
  const auto at = [&](const char* s) { return report.find(s); };
  ASSERT_NE(at("IXZ =          2"), std::string::npos);
  ASSERT_NE(at("ITARSEL=1 and ITARSEL_TENSOR=1"), std::string::npos);
  ASSERT_NE(at("THE NUMBER OF REGIONS =  2"), std::string::npos);
  EXPECT_LT(at("IXZ =          2"), at("ITARSEL=1 and ITARSEL_TENSOR=1"));
  EXPECT_LT(at("ITARSEL=1 and ITARSEL_TENSOR=1"), at("ITHINSHEATH IS BEING SET TO 1."));
  EXPECT_LT(at("ITHINSHEATH IS BEING SET TO 1."), at("THE NUMBER OF REGIONS =  2"));
  // The end steps ran before the stop.
  EXPECT_EQ(workjexi2.IRESTART_COUNT, 0);
}

TEST_F(OptionChecks, WarningsNeverStopTheRun) {
  workjexi2.ISHEATH = -1;
  workjexi2.ITHINSHEATH = 0;
  workjexi4.ISOR_MULTIGRID = -1;
  std::int32_t flag = 0;
  testing::internal::CaptureStdout();
  EXPECT_NO_THROW(check_input(flag));
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(unit_is_open(kReportUnit));
  EXPECT_EQ(workjexi2.ITHINSHEATH, 1);
}

// The built program: an error ends the run with status 1 after the last
// message; a deck with warnings only runs to the end.
int run_duvo() {
  const int rc = test::run_duvo();
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
}

TEST(OptionChecksProgram, ErrorStopsWithNonZeroStatusAfterTheLastMessage) {
  test::ScratchDir dir;
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, IPARALLEL_OPENMP = 2";
  d.groups["DATAIN_GEOMETRY"] += ", IXZ = 3";
  test::write_small_run(d);
  EXPECT_EQ(run_duvo(), 1);
  const std::string terminal = test::read_file("stdout.txt");
  const auto ixz = terminal.find("     IXZ =          3 which is not allowed.");
  const auto omp = terminal.find("     IPARALLEL_OPENMP =          2 which is not allowed.");
  ASSERT_NE(ixz, std::string::npos) << terminal;
  ASSERT_NE(omp, std::string::npos) << terminal;
  EXPECT_LT(ixz, omp);
  // Nothing after the checks: no set-up, no iteration, no end-of-run line;
  // the refused start leaves no report behind.
  EXPECT_EQ(terminal.find("COMPUTER TIME USED"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("jex.out"));
  EXPECT_EQ(terminal.find("ERROR", omp), std::string::npos) << "the run stops after the last message";
}

// A circuit deck with a leg on a code the mesh lacks, a zero electrode
// capacitance and an empty report window: each named once, then status 1.
TEST(OptionChecksProgram, CircuitDeckErrorsStopTheRun) {
  test::ScratchDir dir;
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, ICIR = 1";
  d.groups["DATAIN_CIRCUIT"] = "ICIR = 1, NLEGS = 2, CSHEATH = 'S', 'X', CPTA(1) = 0.0, NREP = 0";
  test::write_small_run(d);
  EXPECT_EQ(run_duvo(), 1);
  const std::string report = test::read_file("stdout.txt");
  for (const char* line : {"     In the CIRCUIT module, leg  2: CSHEATH( 2) = \"X\"",
                           "     In the CIRCUIT module, leg  1: CPTA( 1) = 0.0000E+00",
                           "     In the CIRCUIT module, NREP =     0 which is not allowed."}) {
    const auto at = report.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << report;
    EXPECT_EQ(report.find(line, at + 1), std::string::npos) << "reported once: " << line;
  }
  EXPECT_EQ(report.find("COMPUTER TIME USED"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("circuit.out"));
}

TEST(OptionChecksProgram, WarningsOnlyRunToTheEnd) {
  test::ScratchDir dir;
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 1, IVOK = 0";
  d.groups["DATAIN_MODELS"] = "ISHEATH = -1, ITHINSHEATH = 0";
  test::write_small_run(d);
  EXPECT_EQ(run_duvo(), 0);
  const std::string report = test::read_file("jex.out");
  EXPECT_NE(report.find("     ITHINSHEATH IS BEING SET TO 1."), std::string::npos);
  EXPECT_NE(report.find("COMPUTER TIME USED"), std::string::npos);
}

}  // namespace
}  // namespace duvo
