// The electron Monte Carlo driven from decks through the main program's
// start-up: the seed-mode first iteration, a run without a driving
// frequency, the files it writes and refuses, and a second run in one
// process.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "call_trace.h"
#include "common/threads.h"
#include "common/units.h"
#include "deck_builder.h"
#include "jex/jex_main.h"
#include "jex/stand_ins.h"
#include "jexbig.h"
#include "mesh_fixture.h"
#include "run_fixture.h"
#include "services/vavuzeror.h"
#include "tarsel/tarsel_state.h"
#include "test_support.h"
#include "vok/monte_carlo.h"
#include "vok/vok.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
namespace {

class MonteCarloRuns : public ::testing::Test {
 protected:
  void TearDown() override {
    zero_state_blocks();
    vavuzeror_reset();
  }
};

// Runs the main program in the current directory from a clean state.
int run_program(std::string& error) {
  zero_state_blocks();
  vavuzeror_reset();
  return test::run_jex_in_place(error);
}

// The ensemble of the runs: the delivered one; under the sanitizers, whose
// push is a hundred times slower, a tenth of it (these runs check the frame
// of the driver, not the statistics of its electrons).
constexpr const char* kDeliveredEnsemble = "IPINIT = 2000, IPARTMAX = 5000";
#ifdef DUVO_BOUNDS_CHECK
constexpr const char* kEnsemble = "IPINIT = 200, IPARTMAX = 500";
#else
constexpr const char* kEnsemble = kDeliveredEnsemble;
#endif

// The small chamber with argon; `modules` and `extra` complete the deck.
void write_run(const std::string& modules, const std::string& io = "",
               const std::map<std::string, std::string>& groups = {}, const char* ensemble = kEnsemble) {
  test::Deck deck = test::meshed_deck();
  deck.groups["DATAIN_MODULES"] = modules;
  deck.groups["DATAIN_INITIAL"] = "XNEINIT = 1.0E10, TE = 3.0";
  deck.groups["DATAIN"] = "IRANGES = 2";
  deck.groups["DATAIN_VOK"] = "EMAX = 10.0, 100.0, IBINS = 20, 45";
  deck.groups["DATAIN_CONTROL"] = ensemble;
  deck.groups["DATAIN_IO"] = io;
  for (const auto& [group, options] : groups) deck.groups[group] = options;
  test::write_small_run(deck);
}

// The example chamber's deck in the current directory with the electron
// Monte Carlo for three short iterations of a small ensemble (the fluid
// sheath model off: it does not take the Monte Carlo's temperatures).
void example_with_monte_carlo() {
  test::prepare_example();
  test::edit_deck("IVOK = -1, IKINETICS = 1, ITERATIONS = 300,", "IVOK = 1, IKINETICS = 1, ITERATIONS = 3,");
  test::edit_deck("ISHEATH = 1", "ISHEATH = 0");
#ifdef DUVO_BOUNDS_CHECK
  test::set_deck_option("IEE", "0, TENDITER = 2.0E-7, DTREPORT = 1.0E-7");
#else
  test::set_deck_option("IEE", "0, TENDITER = 5.0E-7, DTREPORT = 2.5E-7");
#endif
  test::set_deck_option("IACCEL", std::string("30, ") + kEnsemble);
  test::shorten_fluid_calls();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The report without its CPU-time line.
std::string without_cpu_line(const std::string& text) {
  std::string out;
  for (const auto& l : lines_of(text))
    if (l.find("CPU TIME USED IN VOK") == std::string::npos) out += l + "\n";
  return out;
}

// Seed mode: the first of several iterations with the fluid kinetics pushes
// no electron. The report holds the header, the gas fractions and the
// CPU-time line only; exactly ten launched electrons are kept for the next
// iteration; every plasma cell gets the collision frequency N * 1e-7 cm^3/s
// and the Drude conductivity e^2 n / (m nu (1 + (omega/nu)^2)) of it (the
// hand-over's masked smoothing keeps a uniform value and zeroes the cells
// outside the plasma).
TEST_F(MonteCarloRuns, SeedModeFirstIteration) {
  test::ScratchDir dir;
  write_run("IVOK = 1, IKINETICS = 1, ITERATIONS = 0");
  test::set_deck_option("PRES", "0.01, FREQ = 13.56E6");
  std::string error;
  ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
  // The start-up is the producer; the first of two iterations consumes it.
  workjexi2.ITERATIONS = 2;
  workjexi2.ITER = 1;
  const auto run = test::run_step([] { vok(workjexr1.DENS); });
  ASSERT_EQ(run.status, 0) << run.error << run.report << run.terminal;

  const std::string report = test::read_file("VOK.OUT");
  EXPECT_NE(report.find("*********** ITERATION =    1 ***********"), std::string::npos) << report;
  EXPECT_NE(report.find("INPUT GAS MOLE FRACTIONS:"), std::string::npos);
  EXPECT_NE(report.find("CPU TIME USED IN VOK THIS ITERATION:"), std::string::npos);
  EXPECT_EQ(report.find("FINAL VALUES"), std::string::npos) << "no advance in seed mode";
  // Three species: the last line ends with the separator.
  const auto lines = lines_of(report);
  bool odd_line = false;
  for (const auto& l : lines)
    odd_line = odd_line || (l.find("E         =") != std::string::npos && l.size() >= 5 &&
                            l.substr(l.size() - 5) == ",    ");
  EXPECT_TRUE(odd_line) << report;

  const VokStore& st = vok_store;
  EXPECT_EQ(st.NPUSED, 10);
  EXPECT_EQ(st.NLIVE, 10);
  EXPECT_EQ(vokworkbi.NPUSEDSV, 10);
  for (int p = 1; p <= 10; ++p) EXPECT_EQ(st.IALIVE(p), 1) << p;
  EXPECT_EQ(st.IALIVE(11), 0);

  const double N = 0.01 * 9.654e18 / 300.0;  // argon at 10 mTorr, 300 K
  const double nu = N * 1.0e-7;
  const double omega = 2.0 * M_PI * workjexd1.FREQ;
  const double sigma = 2.81e-4 * 1.0e10 / (nu * ((omega / nu) * (omega / nu) + 1.0));
  EXPECT_NEAR(vok_real8.FREQMAX, workjexd1.FREQ, 1e-6 * workjexd1.FREQ);
  int cells = 0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      ++cells;
      ASSERT_NEAR(workglobal_vok.COLFMC(i, j), nu, 1e-5 * nu) << i << " " << j;
      const double expected = workjexi1.IPLASMA(i, j) != 0 ? sigma : 0.0;
      ASSERT_NEAR(worktarselr1.SIGMAP(i, j), expected, 1e-5 * sigma) << i << " " << j;
    }
  EXPECT_GT(cells, 0);

  // A single iteration is no seed mode: the electrons are advanced and the
  // final summary written.
  workjexi2.ITERATIONS = 1;
  const auto single = test::run_step([] { vok(workjexr1.DENS); });
  ASSERT_EQ(single.status, 0) << single.error << single.report;
  EXPECT_NE(test::read_file("VOK.OUT").find("FINAL VALUES"), std::string::npos);

  // A report interval that is not positive would never end the advance.
  workjexr4.DTREPORT = 0.0f;
  const auto stuck = test::run_step([] { vok(workjexr1.DENS); });
  EXPECT_EQ(stuck.status, 1);
  EXPECT_NE(stuck.report.find("DTREPORT =  0.000E+00: the electron Monte Carlo needs a positive report interval"),
            std::string::npos)
      << stuck.report;
}

// A deck without a driving frequency (FREQ = 0, no RF on metals or coils,
// no microwave): the run times stay as given (not one 1-Hz period), the
// report says so once, the second iteration rewrites its own files, and a
// second run of the same deck in one process writes the same report.
TEST_F(MonteCarloRuns, DirectCurrentDeckTwiceInOneProcess) {
  std::string reports[2];
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n == 0 ? "first run" : "second run");
    test::ScratchDir dir;
    write_run("IVOK = 1, IKINETICS = 0, ITERATIONS = 2", "IWVOK = 1");
    test::set_deck_option("PRES", "0.01, FREQ = 0.0");
    std::string error;
    ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
    ASSERT_TRUE(std::filesystem::exists("VOK.PDT"));
    reports[n] = test::read_file("VOK.OUT");
    EXPECT_FLOAT_EQ(workjexr4.TEND, 1.0e-5f) << "not aligned to a 1 Hz period";
    EXPECT_EQ(workjexr4.TENDITER, 1.0e-5f);
    EXPECT_FLOAT_EQ(workjexr4.TSORT, 2.0e-6f) << "the later iteration's start of averaging, TENDITER / 5";
  }
  const std::string& r = reports[0];
  EXPECT_NE(r.find("*********** ITERATION =    2 ***********"), std::string::npos) << r;
  const auto note = r.find("NO DRIVING FREQUENCY");
  ASSERT_NE(note, std::string::npos) << r;
  EXPECT_EQ(r.find("NO DRIVING FREQUENCY", note + 1), std::string::npos);
  EXPECT_NE(r.find("E-05 S):"), std::string::npos) << "the run ends after 1e-5 s, not 1 s:\n" << r;
  EXPECT_EQ(without_cpu_line(reports[1]), without_cpu_line(reports[0]));
}

// The Monte Carlo example run twice in one process (three short iterations
// of a small ensemble): the second run starts from a clean state and writes
// the same files, byte for byte but for the lines of the computer times.
TEST_F(MonteCarloRuns, ExampleTwiceInOneProcessWritesTheSameFiles) {
  const char* files[] = {"VOK.OUT", "VOK.PDT", "jex.out", "jex.pdt", "TECPLOT2D.PDT"};
  std::map<std::string, std::string> first;
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n == 0 ? "first run" : "second run");
    test::ScratchDir dir;
    example_with_monte_carlo();
    std::string error;
    ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
    for (const char* f : files) {
      ASSERT_EQ(std::filesystem::exists(f), n == 0 ? std::filesystem::exists(f) : first.count(f) == 1) << f;
      if (!std::filesystem::exists(f)) continue;
      std::string text;
      for (const auto& l : lines_of(test::read_file(f)))
        if (l.find("CPU") == std::string::npos && l.find("COMPUTER TIME USED") == std::string::npos) text += l + "\n";
      if (n == 0)
        first[f] = text;
      else
        EXPECT_TRUE(text == first[f]) << f << " differs in the second run";
    }
  }
}

// The Monte Carlo argon example's own deck (sheath model, coil normalised to
// the electrons' heating, relaxed results, VOK.PDT on every iteration,
// electron-electron collisions and eight slices where the build holds them), cut
// to three short iterations of a small ensemble, run twice in one process:
// the deck switches on no module still a stand-in, the third iteration
// passes the relaxation's start, and the second run writes every file of
// the first (report, plot files, histories, restart file), byte for byte
// but for the lines of the computer times.
TEST_F(MonteCarloRuns, ArgonExampleDeckTwiceInOneProcessWritesTheSameFiles) {
  std::map<std::string, std::string> first;
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n == 0 ? "first run" : "second run");
    test::ScratchDir dir;
    test::prepare_example("icp_argon_mc");
    ASSERT_FALSE(HasFatalFailure());
    test::edit_deck("ITERATIONS = 300,", "ITERATIONS = 3,");
    test::edit_deck("IPINIT = 20000,\n    IPARTMAX = 40000", kEnsemble);
    // The delivered sizes hold neither the electron-electron tallies nor the
    // push's slices: there the deck runs the serial push without them.
    if (ISIZEPARAM4 != 1 || ISIZEPARAM20 != 1 || ITHREADDIM < 8) test::edit_deck("IEE = 1, IVOK_THREADS = 8, ", "");
    test::set_deck_option("TENDITER", "2.0E-7, DTREPORT = 1.0E-7");
    test::shorten_fluid_calls();
    ASSERT_FALSE(HasFatalFailure());
    const auto before = test::directory_files();
    std::string error;
    ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
    for (const auto& row : stand_in_rows()) EXPECT_FALSE(row.switched_on()) << row.option << " " << row.module;
    EXPECT_NE(test::read_file("VOK.OUT").find("ITERATION =    3"), std::string::npos);
    std::map<std::string, std::string> files;
    for (const auto& [name, text] : test::directory_files()) {
      if (before.count(name) != 0 && before.at(name) == text) continue;  // the inputs
      std::string kept;
      for (const auto& l : lines_of(text))
        if (l.find("CPU") == std::string::npos && l.find("COMPUTER TIME USED") == std::string::npos) kept += l + "\n";
      files[name] = kept;
    }
    for (const char* f : {"VOK.OUT", "VOK.PDT", "jex.out", "jex.pdt", "jex1.res", "kin.pdt"})
      EXPECT_EQ(files.count(f), 1u) << f << " not written";
    if (n == 0) {
      first = files;
      continue;
    }
    std::vector<std::string> names, first_names;
    for (const auto& [name, text] : files) names.push_back(name);
    for (const auto& [name, text] : first) first_names.push_back(name);
    EXPECT_EQ(names, first_names);
    for (const auto& [name, text] : files)
      if (first.count(name) != 0) {
        EXPECT_TRUE(text == first.at(name)) << name << " differs in the second run";
      }
  }
}

// Plot data from iteration IWVOK on (and on the last), the report-interval
// loop over the run length in steps of DTREPORT, and the frame's entries in
// their order within an iteration.
TEST_F(MonteCarloRuns, PlotIterationsAndTheFrameOfAnIteration) {
  test::ScratchDir dir;
  write_run("IVOK = 1, IKINETICS = 0, ITERATIONS = 5", "IWVOK = 3");
  CallTraceRecorder trace;
  std::string error;
  ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
  std::vector<int> plot_iterations;
  std::vector<std::string> first;
  int iteration = 0, advances = 0;
  for (const std::string& c : trace.calls()) {
    if (c.rfind("iteration ", 0) == 0) iteration = std::stoi(c.substr(10));
    if (c.rfind("write_vok", 0) == 0) plot_iterations.push_back(iteration);
    if (iteration == 1 && c.rfind("foeul", 0) == 0) ++advances;
    if (iteration == 1 && c != "foeul") first.push_back(c);
  }
  EXPECT_EQ(plot_iterations, (std::vector<int>{3, 4, 5}));
  // TEND 1e-5 s (raised to whole RF periods at most by one period) in report
  // intervals of 5e-7 s: the loop ends on the first boundary at or beyond it.
  EXPECT_GE(advances, 20);
  EXPECT_LE(advances, 21);
  const std::vector<std::string> order = {"report", "normal", "colratesub", "copyback"};
  std::size_t at = 0;
  for (const std::string& c : first)
    if (at < order.size() && c == order[at]) ++at;
  EXPECT_EQ(at, order.size()) << testing::PrintToString(first);
}

// The Monte Carlo as the fluid kinetics' electron module, from a deck:
// seeded on the first iteration, pushed on the next two; its results reach
// the fluid arrays (the temperature unsmoothed and smoothed, the collision
// frequency, the conductivity) and its electron-impact rates the chemistry,
// and the plot data start with their header. (Without an RF field the
// electrons cool towards the gas: no rate is checked for its size here.)
TEST_F(MonteCarloRuns, ResultsReachTheFluidModel) {
  test::ScratchDir dir;
  write_run("IVOK = 1, IKINETICS = 1, ITERATIONS = 3", "IWVOK = 1",
            {{"DATAIN_VOK", "EMAX = 10.0, 100.0, IBINS = 20, 45, TENDITER = 1.0E-6, DTREPORT = 5.0E-7"},
             {"DATAIN_KIN", "DTPOS = 1.0E-6"}});
  test::set_deck_option("PRES", "0.01, FREQ = 13.56E6");
  std::string error, terminal;
  zero_state_blocks();
  vavuzeror_reset();
  ASSERT_EQ(test::run_jex_in_place(error, &terminal), 0) << error << terminal << test::read_file("jex.out");
  const std::string report = test::read_file("VOK.OUT");
  EXPECT_NE(report.find("*********** ITERATION =    3 ***********"), std::string::npos) << report;
  EXPECT_NE(report.find("FINAL VALUES"), std::string::npos);
  // Every reaction of the mechanism with its rate from the electrons and
  // an electron-impact process: its per-cell rate is the Monte Carlo's.
  int handed = 0;
  double te = 0.0, w = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (!workjexi1.IPLASMA(i, j)) continue;
      EXPECT_EQ(vok_cell_results.TEFL2(i, j), static_cast<double>(vok_cell_results.TEMCREL(i, j)));
      EXPECT_GT(vok_electron_temperature.TEFL(i, j), 0.0);
      EXPECT_GT(worktarselr1.COLFREQ(i, j), 0.0f);
      EXPECT_GT(worktarselr1.SIGMAP(i, j), 0.0f);
      te += vok_cell_results.TEMCREL(i, j) * workjexr2.VOLC(i, j);
      w += workjexr2.VOLC(i, j);
      for (int r = 1; r <= workjexi2.IRNUM; ++r)
        if (workjexd1.RATEA(r) == 0.0 && workglobal_vok.IREACPROC(r) != 0) {
          EXPECT_EQ(vok_electron_rates.RATEE(i, j, r), vok_electron_rates.RATEEI(i, j, r)) << i << " " << j << " " << r;
          ++handed;
        }
    }
  EXPECT_GT(handed, 0) << "the mechanism has electron-impact reactions";
  // The conductivity the next field solve reads is the fluid's, of its
  // electron density with the Monte Carlo's collision frequency: the Drude
  // conductivity n e^2 nu / (m (nu^2 + omega^2)) of the two, over the plasma
  // (e/m and e of CODATA; the fluid adds the small electron-ion frequency).
  // This deck has no RF field solve: the direct-current conductivity.
  {
    ASSERT_EQ(workjexi2.ITARSEL, 0);
    const double omega = 0.0, e_over_m = 1.75882001e15, e = 1.602176634e-19;
    double fluid = 0.0, drude = 0.0;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        if (!workjexi1.IPLASMA(i, j)) continue;
        const double V = workjexr2.VOLC(i, j), nu = worktarselr1.COLFREQ(i, j);
        fluid += worktarselr1.SIGMAP(i, j) * V;
        drude += workchemd3.DEN(i, j, workservicesi1.IESPEC) * e * e_over_m * nu / (nu * nu + omega * omega) * V;
      }
    ASSERT_GT(drude, 0.0);
    EXPECT_NEAR(fluid / drude, 1.0, 0.25);
  }
  // The option TE is the plasma average of the relaxed cell temperatures
  // the last set-up read.
  EXPECT_GT(te / w, 0.1);
  EXPECT_LT(te / w, 50.0);
  // Formatted plot data: the header's first record, then the groups.
  const auto pdt = lines_of(test::read_file("VOK.PDT"));
  ASSERT_FALSE(pdt.empty());
  char first[32];
  std::snprintf(first, sizeof first, "%5d%5d%5d", workjexi1.IRBINS, workjexi1.IZBINS, -65);
  EXPECT_EQ(pdt[0], first) << "IRBINS, IZBINS and minus NEBIN, 20 + 45 bins";
  // Rewritten whole on each plot iteration through a temporary name.
  EXPECT_FALSE(std::filesystem::exists("VOK.PDT.tmp"));
}

// Electron-electron collisions, the energy-distribution harmonics and the
// angular distributions from a deck, in the builds sized for them: the run
// with all three against one without. The collisions act from iteration 3
// on: the plot data agree up to the last iteration's group and differ in
// its energy distribution; the option IEE is still the user's after the
// rate tables were made.
// The last group carries the harmonic records (its switch, one harmonic,
// its number, phase and amplitude per cell and bin) and the angular ones
// (its switch, two terms, three directions), each formatted in lines of
// five 15-column reals; the amplitudes and the first angular term are not
// all zero.
TEST_F(MonteCarloRuns, ElectronCollisionsAndDistributionTallies) {
  if (ISIZEPARAM4 != 1 || ISIZEPARAM6 != 1 || ISIZEPARAM9 != 1)
    GTEST_SKIP() << "the electron-electron, harmonic and angular arrays are compiled in the full-size builds only";
  auto run = [](const std::string& extra) {
    test::ScratchDir dir;
    write_run("IVOK = 1, IKINETICS = 1, ITERATIONS = 3", "IWVOK = 1",
              {{"DATAIN_VOK", "EMAX = 10.0, 100.0, IBINS = 20, 45, TENDITER = 5.0E-7, DTREPORT = 2.5E-7" + extra},
               {"DATAIN_KIN", "DTPOS = 1.0E-6"}});
    test::set_deck_option("PRES", "0.01, FREQ = 13.56E6");
    std::string error;
    EXPECT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
    return test::read_file("VOK.PDT");
  };
  const std::string plain = run("");
  const std::string with = run(
      ", IEE = 1, IST_HARM = 2, IST_NUMHARM = 1, IST_EDFHARM = 1, IST_ANG = 2, IST_NUMTERM = 2, IMUMAX = 41, NMU = 8");
  EXPECT_EQ(workjexi2.IEE, 1);
  const std::size_t n = static_cast<std::size_t>(workjexi1.IRBINS) * workjexi1.IZBINS * vokworkbi.NEBIN;
  auto real_bytes = [](std::size_t values) { return 15 * values + (values + 4) / 5; };
  const std::size_t int_record = 6;
  const std::size_t last_group = real_bytes(n) + real_bytes(n / vokworkbi.NEBIN) + 2 * int_record;
  ASSERT_GT(plain.size(), last_group);
  EXPECT_EQ(with.size(), plain.size() + 2 * int_record + 2 * real_bytes(n) + int_record + real_bytes(6 * n));
  const auto diverge = std::mismatch(plain.begin(), plain.end(), with.begin()).first - plain.begin();
  EXPECT_GE(static_cast<std::size_t>(diverge), plain.size() - last_group) << "the same until the last iteration";
  EXPECT_LT(static_cast<std::size_t>(diverge), plain.size() - real_bytes(n / vokworkbi.NEBIN) - 2 * int_record)
      << "the collisions change the last iteration's energy distribution";
  const VokDistributions& d = vok_distributions;
  ASSERT_EQ(d.EDFAMP.ubound(4), 1);
  ASSERT_EQ(d.ANGC.ubound(4), 2);
  EXPECT_GT(*std::max_element(d.EDFAMP.flat().begin(), d.EDFAMP.flat().end()), 0.0f);
  float first_term = 0.0f;
  for (int k = 1; k <= vokworkbi.NEBIN; ++k)
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) first_term = std::max(first_term, std::abs(d.ANGC(i, j, k, 1, 1)));
  EXPECT_GT(first_term, 0.0f);
}

// The harmonic and angular records go with every iteration whose push took
// their tallies, so that a run that ends before ITERATIONS leaves them too:
// with IST_HARM = IST_ANG = 3 the tallies start on iteration 2, which
// rewrites VOK.PDT (IWVOK_ITER = 2), and iteration 3 appends its group. The
// file, walked record by record (integers ten to a line, reals five), is the
// header and two groups that each carry the switch 3, one harmonic of
// number 1 with its phase and amplitude per cell and bin, and two terms of
// three directions.
TEST_F(MonteCarloRuns, DistributionRecordsGoWithEveryIterationThatTakesThem) {
  if (ISIZEPARAM6 != 1 || ISIZEPARAM9 != 1)
    GTEST_SKIP() << "the harmonic and angular arrays are compiled in the full-size builds only";
  test::ScratchDir dir;
  write_run("IVOK = 1, IKINETICS = 1, ITERATIONS = 3", "IWVOK = 1, IWVOK_ITER = 2",
            {{"DATAIN_VOK", "EMAX = 10.0, 100.0, IBINS = 20, 45, TENDITER = 5.0E-7, DTREPORT = 2.5E-7, IST_HARM = 3"
                            ", IST_NUMHARM = 1, IST_EDFHARM = 1, IST_ANG = 3, IST_NUMTERM = 2, IMUMAX = 41, NMU = 8"},
             {"DATAIN_KIN", "DTPOS = 1.0E-6"}});
  test::set_deck_option("PRES", "0.01, FREQ = 13.56E6");
  std::string error;
  ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
  const std::vector<std::string> pdt = test::read_lines("VOK.PDT");
  const Workjexi2& i2 = workjexi2;
  const std::size_t nr = workjexi1.IRBINS, nz = workjexi1.IZBINS, nb = vokworkbi.NEBIN;
  const std::size_t n = nr * nz * nb;
  const auto reals = [](std::size_t v) { return (v + 4) / 5; };
  const auto ints = [](std::size_t v) { return (v + 9) / 10; };
  const std::size_t box_r = std::min<std::size_t>(i2.IRMAX, nr) - std::max(i2.IRMIN, 1) + 1;
  const std::size_t box_z = std::min<std::size_t>(i2.IZMAX, nz) - std::max(i2.IZMIN, 1) + 1;
  std::size_t at = 2 + reals(nr) + reals(nz) + reals(nb) + 1 + reals(box_r) + reals(box_z) + 2 * ints(box_r * box_z);
  for (int group = 2; group <= 3; ++group) {
    SCOPED_TRACE(group);
    at += reals(n) + reals(nr * nz);
    ASSERT_LT(at + 4, pdt.size());
    EXPECT_EQ(pdt[at], "    3") << "harmonic switch";
    EXPECT_EQ(pdt[at + 1], "    1") << "one harmonic";
    EXPECT_EQ(pdt[at + 2], "    1") << "of number 1";
    at += 3 + 2 * reals(n);
    ASSERT_LT(at + 1, pdt.size());
    EXPECT_EQ(pdt[at], "    3") << "angular switch";
    EXPECT_EQ(pdt[at + 1], "    2") << "two terms";
    at += 2 + reals(3 * 2 * n);
  }
  EXPECT_EQ(at, pdt.size());
}

// The threaded push from a deck: four slices run on 1, 2 and 4 threads
// write the same plot data, byte for byte, and hand the fluid model the same
// temperatures, collision frequencies, conductivities and rates. The slices
// take the distribution harmonics: the last group of VOK.PDT ends with the
// harmonic records (switch, one harmonic, its number, phase and amplitude
// per cell and bin), the amplitudes not all zero, and no angular record.
TEST_F(MonteCarloRuns, ThreadCountChangesNoResult) {
  if (ISIZEPARAM20 != 1 || ITHREADDIM < 4 || ISIZEPARAM6 != 1)
    GTEST_SKIP() << "the per-slice and harmonic arrays are compiled in the full-size builds only";
  struct Outcome {
    std::string pdt;
    std::vector<float> te, nu, sigma, rate;
  };
  auto run = [](int threads) {
    test::ScratchDir dir;
    write_run("IVOK = 1, IKINETICS = 1, ITERATIONS = 3", "IWVOK = 1",
              {{"DATAIN_VOK", "EMAX = 10.0, 100.0, IBINS = 20, 45, TENDITER = 5.0E-7, DTREPORT = 2.5E-7, IVOK_THREADS = 4, IEE = 1"
                              ", IST_HARM = 2, IST_NUMHARM = 1, IST_EDFHARM = 1"},
               {"DATAIN_KIN", "DTPOS = 1.0E-6"}});
    test::set_deck_option("PRES", "0.01, FREQ = 13.56E6");
    omp_set_num_threads(threads);
    set_particle_threads(threads);  // the run's set-up caps the team by the mesh, not the slices'
    std::string error;
    Outcome o;
    EXPECT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
    EXPECT_EQ(workjexi2.IVOK_THREADS, 4);
    o.pdt = test::read_file("VOK.PDT");
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        o.te.push_back(vok_cell_results.TEMCREL(i, j));
        o.nu.push_back(worktarselr1.COLFREQ(i, j));
        o.sigma.push_back(worktarselr1.SIGMAP(i, j));
        for (int r = 1; r <= workjexi2.IRNUM; ++r) o.rate.push_back(vok_electron_rates.RATEEI(i, j, r));
      }
    return o;
  };
  const int saved = omp_get_max_threads();
  const Outcome one = run(1);
  ASSERT_FALSE(one.pdt.empty());
  const std::size_t n = static_cast<std::size_t>(workjexi1.IRBINS) * workjexi1.IZBINS * vokworkbi.NEBIN;
  const std::size_t reals = 15 * n + (n + 4) / 5;  // one real per cell and bin, five to a line
  ASSERT_GT(one.pdt.size(), 2 * reals + 24);
  EXPECT_EQ(one.pdt.substr(one.pdt.size() - 2 * reals - 24, 18), "    2\n    1\n    1\n");
  EXPECT_EQ(one.pdt.substr(one.pdt.size() - 6), "    0\n");
  const auto amp = vok_distributions.EDFAMP.flat();
  ASSERT_EQ(amp.size(), n);
  EXPECT_GT(*std::max_element(amp.begin(), amp.end()), 0.0f);
  for (int threads : {2, 4}) {
    const Outcome o = run(threads);
    EXPECT_TRUE(o.pdt == one.pdt) << threads << " threads: VOK.PDT differs";
    EXPECT_EQ(o.te, one.te) << threads << " threads";
    EXPECT_EQ(o.nu, one.nu) << threads << " threads";
    EXPECT_EQ(o.sigma, one.sigma) << threads << " threads";
    EXPECT_EQ(o.rate, one.rate) << threads << " threads";
  }
  omp_set_num_threads(saved);
  set_particle_threads(0);
}

// The heating tallies from the example chamber's deck with the electron
// Monte Carlo: the push tallies each electron's v.a of the coil's field on
// the nodes, the results turn them into a heating power per electron in
// every plasma cell (none outside), and the iteration's power report carries
// their sum over the electrons. The coil's field heats the electrons on
// average.
TEST_F(MonteCarloRuns, HeatingTalliesReachThePowerReport) {
  test::ScratchDir dir;
  example_with_monte_carlo();
  test::set_deck_option("ISHEATH", "0, ISTOCH = 1");
  ASSERT_FALSE(HasFatalFailure());
  std::string error, terminal;
  zero_state_blocks();
  vavuzeror_reset();
  ASSERT_EQ(test::run_jex_in_place(error, &terminal), 0) << error << terminal << test::read_file("jex.out");
  double power = 0.0, count = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      const float p = vok_cell_results.STOCHHT(i, j);
      ASSERT_TRUE(std::isfinite(p)) << i << " " << j;
      ASSERT_TRUE(std::isfinite(vok_cell_results.STOCHTOT(i, j))) << i << " " << j;
      if (!workjexi1.IPLASMA(i, j)) {
        EXPECT_EQ(p, 0.0f) << i << " " << j;
        continue;
      }
      power += p * workjexr2.VOLC(i, j);
      count += workjexr2.VOLC(i, j);
    }
  EXPECT_GT(power / count, 0.0);
  const std::string out = test::read_file("jex.out");
  const auto at = out.rfind("\"KINETIC\" FROM VOK (ISTOCH > 0)");
  ASSERT_NE(at, std::string::npos);
  const double reported = std::stod(out.substr(at + 37, 12));
  EXPECT_GT(reported, 0.0) << out.substr(at, 60);
}

// With ISTOCH = 2 the field solve normalises the coil to the power the
// Monte Carlo's electrons took from the previous iteration's field (their
// v.a tallies: collisional and collisionless heating) instead of the Drude
// power of their collision frequency. The same deck and seeds with ISTOCH =
// 1 (tallies reported only) and 2 agree until the third field solve; there
// the squared coil currents differ by the correction 1 - f + f P_mc / P_ohm,
// f the plasma's share of the deposited power, P_mc the electrons' heating
// summed over the plasma and P_ohm the plasma's ohmic power of the last
// solve.
TEST_F(MonteCarloRuns, StochasticOptionNormalisesTheCoilToTheElectronsHeating) {
  double current[3] = {0.0, 0.0, 0.0};
  double pmc = 0.0, pohm = 0.0, share = 0.0;
  for (const int stoch : {1, 2}) {
    SCOPED_TRACE(stoch);
    test::ScratchDir dir;
    example_with_monte_carlo();
    test::set_deck_option("ISHEATH", "0, ISTOCH = " + std::to_string(stoch));
    ASSERT_FALSE(HasFatalFailure());
    std::string error, terminal;
    zero_state_blocks();
    vavuzeror_reset();
    ASSERT_EQ(test::run_jex_in_place(error, &terminal), 0) << error << terminal << test::read_file("jex.out");
    current[stoch] = tarsel_saved.XINORM1(1);
    if (stoch == 2) {
      pmc = tarsel_saved.POWSTOCH;
      pohm = tarsel_saved.POWPLASMA1;
      double all = 0.0, plasma = 0.0;
      for (int j = 1; j <= workjexi1.IZBINS; ++j)
        for (int i = 1; i <= workjexi1.IRBINS; ++i) {
          all += worktarselr2.POWCELL(i, j, 1) * workjexr2.VOLC(i, j);
          plasma += worktarselr2.POWPLAS(i, j, 1) * workjexr2.VOLC(i, j);
        }
      ASSERT_GT(all, 0.0);
      share = plasma / all;
    }
  }
  ASSERT_GT(pmc, 0.0) << "the electrons are heated";
  ASSERT_GT(pohm, 0.0);
  ASSERT_GT(current[2], 0.0);
  const double correction = std::clamp(1.0 - share + share * pmc / pohm, 0.02, 50.0);
  const double squared = (current[1] / current[2]) * (current[1] / current[2]);
  // The electrons in the skin layer take more than the Drude power of their
  // collision frequency (here some 16 % more), so the check tells the
  // corrected normalisation from the plain one (with the delivered
  // ensemble; the sanitizers' tenth of it is too noisy for that).
#ifndef DUVO_BOUNDS_CHECK
  EXPECT_GT(correction, 1.05);
#endif
  EXPECT_NEAR(squared, correction, 2e-3 * correction) << "P_mc " << pmc << " P_ohm " << pohm << " f " << share;
}

// A run normalised to the electrons' heating (ISTOCH = 2), whose sheath
// model turns back the electrons that reach a wall below its drop
// (ISHEATH = 1), continues on restart: its restart file carries the field,
// its power density, the sheath and the electron ensemble but not the push's
// heating tallies, so the first field solve after the read (the restarted
// run's second iteration) scales the field to the power the saved field
// deposited instead of the requested Drude power, and the push goes on with
// the electrons read, turned back at the walls by the sheath read. The
// restarted run's first step from the saved state moves the coil current,
// the electrons' heating, the Monte Carlo's ensemble and its mean electron
// temperature and the mean electron density no more than the step the run
// itself takes from it (its sixth iteration). Normalised to PWRNORM of Drude
// power instead, the coil current would jump by the square root of the saved
// state's heating-to-Drude ratio; with a freshly launched ensemble, without
// the collisions among the electrons for an iteration, or with every
// electron that reaches a wall lost in that push (the sheath model, which
// the read restores to start at the second iteration, acting on the push
// only from the third), the ensemble, its temperature and the heating would
// jump with it.
TEST_F(MonteCarloRuns, RestartedRunContinuesFromItsFile) {
  struct State {
    double current, drude, heating, density, ensemble, temperature, rates;
  };
  const auto state = [] {
    double drude = 0.0, ne = 0.0, volume = 0.0, rates = 0.0;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        drude += worktarselr2.POWCELL(i, j, 1) * workjexr2.VOLC(i, j);
        if (workjexi1.IPLASMA(i, j) != 1) continue;
        const double n = workjexr1.DENS(i, j, workservicesi1.IESPEC) * workjexr2.VOLC(i, j);
        ne += n;
        volume += workjexr2.VOLC(i, j);
        for (int m = 1; m <= workjexi2.IRNUM; ++m) rates += vok_electron_rates.RATEEI(i, j, m) * n;
      }
    // The Monte Carlo's live electrons and their mean temperature over the
    // last push; the electron-impact rates handed to the fluid, summed over
    // its electrons (the rates that make the density of the iterations to
    // come: the fluid call of these runs is too short for the density to
    // follow them).
    return State{worktarselr3.XICOIL, drude, jexmain.POWSTOCH, ne / volume, static_cast<double>(vok_store.NLIVE),
                 workjexr4.TE, rates};
  };
  const auto run = [](const std::string& folder, const std::string& iterations, bool restart) {
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    test::prepare_example("icp_argon_mc");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    test::edit_deck("ITERATIONS = 300,", "ITERATIONS = " + iterations + (restart ? ", IRESTART = 1," : ","));
    test::edit_deck("IPINIT = 20000,\n    IPARTMAX = 40000", kEnsemble);
    test::set_deck_option("TENDITER", "2.0E-7, DTREPORT = 1.0E-7");
    // Each iteration's heating unrelaxed, comparable across the runs.
    test::set_deck_option("ISTOCH_AVE", "0");
    // With the deck's collisions among the electrons and slices where the
    // build's sizes hold them (the restarted run takes the collisions up at
    // once), without them where they do not.
    if (ISIZEPARAM4 != 1 || ISIZEPARAM20 != 1 || ITHREADDIM < 8) test::edit_deck("IEE = 1, IVOK_THREADS = 8, ", "");
    test::shorten_fluid_calls();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    if (restart) std::filesystem::copy_file("../saved/jex1.res", "restart.file");
    std::string error;
    const int status = run_program(error);
    std::filesystem::current_path("..");
    ASSERT_EQ(status, 0) << error << test::read_file(folder + "/jex.out");
  };
  test::ScratchDir dir;
  run("saved", "5", false);
  ASSERT_FALSE(HasFatalFailure());
  const State saved = state();
  const float requested = workjexr5.PWRNORM(1);
  run("continued", "6", false);
  ASSERT_FALSE(HasFatalFailure());
  const State continued = state();
  run("restarted", "2", true);
  ASSERT_FALSE(HasFatalFailure());
  const State restarted = state();
  SCOPED_TRACE(::testing::Message() << "saved, continued, restarted: coil " << saved.current << ", "
                                    << continued.current << ", " << restarted.current << " A; heating "
                                    << saved.heating << ", " << continued.heating << ", " << restarted.heating
                                    << " W; ne " << saved.density << ", " << continued.density << ", "
                                    << restarted.density << "; electrons " << saved.ensemble << ", "
                                    << continued.ensemble << ", " << restarted.ensemble << "; Te "
                                    << saved.temperature << ", " << continued.temperature << ", "
                                    << restarted.temperature << " eV; rates " << saved.rates << ", "
                                    << continued.rates << ", " << restarted.rates);
  // The saved field deposits well off the requested power: the plain
  // normalisation would move the coil. That holds for the delivered
  // ensemble. The sanitizers' tenth of it, whose check holds only the
  // restart's mechanics and gross jumps, lands anywhere near the request
  // (5 % and 0.2 % in two of its runs), so the premise is not asked of it.
  if (kEnsemble == kDeliveredEnsemble) {
    ASSERT_GT(std::abs(saved.drude / requested - 1.0), 0.1);
  }
  const auto step = [&](double State::*q, const State& to) { return std::abs(to.*q / saved.*q - 1.0); };
  // The Monte Carlo's own figures, its heating among them, and the coil
  // current normalised to the heating carry the noise of the ensemble. With
  // the delivered ensemble (some 3,000 electrons) they are allowed 10 % and
  // 2 %; a first push that loses every electron reaching a wall moves the
  // ensemble, its temperature and the rates by 35 to 45 %. The noise grows as
  // one over the square root of a smaller ensemble: the sanitizers' tenth
  // (some 300 electrons) is allowed 32 % and 6 %, so there the check holds
  // the restart's mechanics and gross jumps, and the delivered ensemble the
  // lost electrons. Over 13 seeds of this run (8 of 300 electrons, 5 of
  // 3,000) the restarted step exceeded twice the continued one by at most
  // 5.6 % of a Monte Carlo figure and 2.5 % of the coil current with 300
  // electrons, by 1.5 % and nothing with 3,000; the continued steps of the
  // heating alone spread from 2 to 56 % with 300 electrons, 0.4 to 5 % with
  // 3,000.
  const double electrons = std::min({saved.ensemble, continued.ensemble, restarted.ensemble});
  ASSERT_GT(electrons, 0.0);
  const double spread = std::sqrt(std::max(1.0, 3000.0 / electrons));
  struct Figure {
    double State::*q;
    const char* name;
    double noise;
  };
  for (const auto& [q, name, noise] :
       {Figure{&State::current, "coil current", 0.02 * spread}, Figure{&State::heating, "heating", 0.1 * spread},
        Figure{&State::density, "mean electron density", 0.01},
        Figure{&State::ensemble, "Monte Carlo electrons", 0.1 * spread},
        Figure{&State::temperature, "Monte Carlo temperature", 0.1 * spread},
        Figure{&State::rates, "electron-impact rates", 0.1 * spread}})
    EXPECT_LE(step(q, restarted), 2.0 * step(q, continued) + noise) << name;
}

// The tensor solver's fields in the push: the example chamber in a 10 G
// solenoid field with the tensor solver and the coils' RF magnetic field;
// from IVOK_TENSOR = 1 on the electrons also feel the solver's radial and
// axial RF fields and its azimuthal RF magnetic field, which changes their
// heating (the same seeds otherwise).
TEST_F(MonteCarloRuns, TensorFieldsReachThePush) {
  double heating[2] = {0.0, 0.0};
  for (const int tensor : {0, 1}) {
    SCOPED_TRACE(tensor);
    test::ScratchDir dir;
    example_with_monte_carlo();
    test::edit_deck("&DATAIN_MODULES ITARSEL = 1,", "&DATAIN_MODULES ITARSEL = 0, ITARSEL_TENSOR = 1, IBFIELD = 1,");
    test::edit_deck("&DATAIN_MATERIAL IMETALS = 3,",
              "&DATAIN_MATERIAL IMETALS = 3, IMAGM = 1, CMAGM = 'M', CMAGTYPE = 'C', RMAGM = 1.0, BNORM = 10.0, "
              "BNORMR = 0.01, BNORMZ = 6.5,");
    test::set_deck_option("ISHEATH", "0, ISTOCH = 1, IBF = 3, IVOK_TENSOR = " + std::to_string(tensor));
    // A small, short ensemble: the field's gyration limits the steps.
#ifdef DUVO_BOUNDS_CHECK
    test::set_deck_option("TENDITER", "1.0E-7");
#else
    test::set_deck_option("TENDITER", "2.0E-7");
#endif
    test::set_deck_option("IPINIT", "200");
    test::set_deck_option("IPARTMAX", "500");
    ASSERT_FALSE(HasFatalFailure());
    std::string error, terminal;
    zero_state_blocks();
    vavuzeror_reset();
    ASSERT_EQ(test::run_jex_in_place(error, &terminal), 0) << error << terminal << test::read_file("jex.out");
    float er = 0.0f;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        ASSERT_TRUE(std::isfinite(vok_cell_results.STOCHTOT(i, j)));
        if (workjexi1.IPLASMA(i, j)) {
          er = std::max(er, worktarselr1.ERAMP(i, j, 1));
          heating[tensor] += vok_cell_results.STOCHTOT(i, j) * workjexr2.VOLC(i, j);
        }
      }
    EXPECT_GT(er, 0.0f) << "the magnetised plasma has a radial RF field";
  }
  EXPECT_NE(heating[0], heating[1]);
}

// With a driving frequency the first iteration raises the run times to whole
// RF periods; a time that already is a whole number of periods stays.
TEST_F(MonteCarloRuns, RunTimesAlignToWholePeriods) {
  test::ScratchDir dir;
  write_run("IVOK = 1, IKINETICS = 0, ITERATIONS = 0");
  test::set_deck_option("PRES", "0.01, FREQ = 1.0E6");
  std::string deck = test::read_file("jex.nam");
  const std::string bins = "IBINS = 20, 45";
  deck.replace(deck.find(bins), bins.size(), bins + ", TEND = 1.0E-5, TENDITER = 1.05E-5, TSORT = 2.5E-6");
  std::filesystem::remove("jex.nam");
  test::write_file("jex.nam", deck);
  std::string error;
  ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
  workjexi2.ITERATIONS = 1;
  workjexi2.ITER = 1;
  const auto run = test::run_step([] { vok(workjexr1.DENS); });
  ASSERT_EQ(run.status, 0) << run.error << run.report;
  EXPECT_FLOAT_EQ(workjexr4.TEND, 1.0e-5f) << "ten periods stay ten";
  EXPECT_FLOAT_EQ(workjexr4.TENDITER, 1.1e-5f);
  EXPECT_FLOAT_EQ(workjexr4.TSORT, 3.0e-6f);
  // The run of 1e-5 s (a single-precision option) is ten whole periods, not
  // nine.
  EXPECT_NEAR(vok_real8.TENDCYC, 1.0e-5, 1.0e-12);
  EXPECT_EQ(test::read_file("VOK.OUT").find("NO DRIVING FREQUENCY"), std::string::npos);
}

// The report header of a one-iteration run without a driving frequency, as
// gfortran writes the same values with the same formats.
TEST_F(MonteCarloRuns, ReportHeaderLayout) {
  test::ScratchDir dir;
  write_run("IVOK = 1, IKINETICS = 0, ITERATIONS = 1", "", {}, kDeliveredEnsemble);
  test::set_deck_option("PRES", "0.01, FREQ = 0.0");
  std::string error;
  ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
  const std::string golden =
      "\n"
      "\n"
      " TEST DECK                                                                      \n"
      "\n"
      "               *********** ITERATION =    1 ***********\n"
      "\n"
      "     RF FREQUENCY=                         1.000E+00/S\n"
      "     HEIGHT OF PLASMA CHAMBER=             3.000E+00 CM\n"
      "     RADIUS OF PLASMA CHAMBER=             4.000E+00 CM\n"
      "     INITIAL ELECTRON TEMPERATURE=         3.000E+00 EV\n"
      "     INITIAL ELECTRON DENSITY=             1.000E+10 /CM3\n"
      "     INITIAL WEIGHTING=                    7.540E+08\n"
      "     GAS/ION TEMPERATURE=                 300. DEG K\n"
      "     GAS PRESSURE=                         1.000E-02 TORR\n"
      "     INITIAL NUMBER OF ELECTRONS=          2000\n"
      "     RANDOM NUMBER GENERATOR SEED=                45837\n"
      "\n"
      "     INPUT GAS MOLE FRACTIONS:\n"
      "             AR        = 1.000E+00,    AR^       = 1.000E-06\n"
      "             E         = 1.000E-06,    \n";
  const std::string report = test::read_file("VOK.OUT");
  EXPECT_EQ(report.substr(0, golden.size()), golden) << report;
}

// The solenoid field block follows the gas fractions, as gfortran writes it.
TEST_F(MonteCarloRuns, SolenoidFieldBlockLayout) {
  test::ScratchDir dir;
  write_run("IVOK = 1, IKINETICS = 0, ITERATIONS = 1", "",
            {{"DATAIN_MODELS", "IBF = 1"},
             {"DATAIN_RARE", "BZVOK = 150.0"},
             // A short run: the push is limited to 1/100 of a gyration.
             {"DATAIN_VOK", "EMAX = 10.0, 100.0, IBINS = 20, 45, TEND = 2.0E-8, DTREPORT = 1.0E-8"}});
  std::string error;
  ASSERT_EQ(run_program(error), 0) << error << test::read_file("jex.out");
  const std::string block =
      "             E         = 1.000E-06,    \n"
      "\n"
      "     SOLENOID MAGNETIC FIELDS (GAUSS):\n"
      "                              Bx = 0.000E+00\n"
      "                              By = 0.000E+00\n"
      "                              Bz = 1.500E+02\n"
      "                              Br = 0.000E+00\n"
      "\n"
      "\n";
  const std::string report = test::read_file("VOK.OUT");
  EXPECT_NE(report.find(block), std::string::npos) << report;
}

// A VOK.OUT, or a VOK.PDT when plot data are asked for, left in the
// directory by an earlier run is refused at start-up, naming the file, and
// the refused start creates no file.
TEST_F(MonteCarloRuns, LeftOverFilesAreRefused) {
  for (const char* file : {"VOK.OUT", "VOK.PDT"}) {
    SCOPED_TRACE(file);
    test::ScratchDir dir;
    write_run("IVOK = 1, IKINETICS = 0, ITERATIONS = 1", "IWVOK = 1");
    test::write_file(file, "an earlier run\n");
    const auto before = test::directory_files();
    std::string error, terminal;
    zero_state_blocks();
    vavuzeror_reset();
    EXPECT_EQ(test::run_jex_in_place(error, &terminal), 1);
    EXPECT_NE((error + terminal).find(file), std::string::npos) << error << terminal;
    EXPECT_EQ(test::directory_files(), before);
  }
}

// The file table of the driver: the report always, the plot data when asked
// for; nothing when the Monte Carlo is off or no iteration runs.
TEST_F(MonteCarloRuns, FilesCreated) {
  zero_state_blocks();
  workjexi4.IVOK = 1;
  EXPECT_EQ(electron_monte_carlo_files_created(3), (std::vector<std::string_view>{"VOK.OUT"}));
  workjexi2.IWVOK = -2;
  EXPECT_EQ(electron_monte_carlo_files_created(3), (std::vector<std::string_view>{"VOK.OUT", "VOK.PDT"}));
  EXPECT_TRUE(electron_monte_carlo_files_created(0).empty());
  workjexi4.IVOK = -1;
  EXPECT_TRUE(electron_monte_carlo_files_created(3).empty());
}

}  // namespace
}  // namespace duvo
