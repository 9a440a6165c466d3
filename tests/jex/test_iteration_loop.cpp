// The outer iteration loop: module gates and their order, output cadences,
// restart writing, the convergence test and its ending, the look-at-initial-
// conditions mode, the controller's iteration count, the end-of-iteration
// Monte Carlo rule and the CPU time lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "boltzmann_state.h"
#include "deck_builder.h"
#include "jex/geometry.h"
#include "jex/iteration_loop.h"
#include "jex/iteration_report.h"
#include "jex/restart.h"
#include "output/output_writers.h"
#include "loop_fixture.h"
#include "run_fixture.h"
#include "workcf.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexc3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workkin.h"
#include "worktarsel.h"

namespace duvo {
namespace {

class IterationLoop : public test::LoopState {
 protected:
  void SetUp() override {
    LoopState::SetUp();
    test::write_file("jex.out", "");  // created at start-up, closed before the loop
    workjexi2.ICOILP = 1;
    workjexi2.IMOVIE_JEX_ITERS = 1;
    workjexr2.PRES(1) = 0.01f;  // a gas for the inductive field solve
    workjexr2.TGAS(1) = 300.0f;
    // No mesh and no mechanism: the electron Monte Carlo's own set-up has
    // nothing to work on; its place in the loop is what is checked here.
    set_electron_monte_carlo([] {});
    // Nor has the surface-cell Monte Carlo a wafer or a surf.dat.
    set_surface_cell([] {});
  }
  // Runs the loop as the main program does, with ITERATIONS as its bound.
  void run(int iterations) {
    workjexi2.ITERATIONS = iterations;
    workjexi2.IMOVIE_COUNT = workjexi2.IMOVIE_JEX_ITERS - 1;
    workjexi2.ITER = 1;
    testing::internal::CaptureStdout();
    try {
      run_iterations(iterations);
    } catch (const RunStop& s) {
      // A stop is not a std::exception: raised as it is, the test would
      // only say "Unknown C++ exception". It carries its message on the
      // terminal, so that is what the failure shows.
      terminal_ = testing::internal::GetCapturedStdout();
      throw std::runtime_error("the run stopped with status " + std::to_string(s.status) + ":\n" + terminal_);
    } catch (...) {
      terminal_ = testing::internal::GetCapturedStdout();
      throw;
    }
    terminal_ = testing::internal::GetCapturedStdout();
    report_open_ = unit_is_open(kReportUnit);
    close_all_units();
    report_ = test::read_lines("jex.out");
  }
  // Region-average densities of species 1 (argon at 10 mTorr and 300 K,
  // enough for the kinetics set-up on the empty mesh of these tests) in both
  // snapshot slots. The fluid time loop is still a stand-in: the kinetics
  // leaves these densities as they are, iteration after iteration.
  void densities(float current, float previous) {
    workjexi4.ISNUM = 1;
    workjexc1.SPNAME(1) = "AR";
    workjexc1.CSPEC_NAM(1) = "AR";
    workjexr1.XMOLE_NAM(1, 1) = 1.0f;
    workjexr2.PRES(1) = 0.01f;
    workjexr2.TGAS(1) = 300.0f;
    workjexi2.IREGIONS = 1;
    workcfdiag.IDENSLOT = 1;
    workcfdiag.DENAVEREG(1, 1, 1) = current;
    workcfdiag.DENAVEREG(2, 1, 1) = previous;
  }
  std::vector<std::string> report_;
  std::string terminal_;
  bool report_open_ = false;
};

// A chamber of 4 x 4 nodes of 0.5 cm for the static field and the
// microwave solver: a direct-current coil 'C' at one node, the bottom row a
// microwave source 'S' (at 100 GHz, above the cut-off of so narrow a guide).
void small_field_chamber() {
  Workjexi2& i2 = workjexi2;
  i2.IRMIN = i2.IZMIN = 1;
  i2.IRMAX = i2.IZMAX = 4;
  workjexi1.IRBINS = workjexi1.IZBINS = 4;
  workjexr4.RADIUST = workjexr4.HEIGHTT = 1.5f;
  workjexi3.IMATS = 2;
  for (int k = 1; k <= 2; ++k) workjexi3.IMATSA(k) = k;
  workjexc3.CMATSA(1) = "C";
  workjexc3.CMATSA(2) = "S";
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) {
      const int m = j == 1 ? 2 : (i == 3 && j == 3 ? 1 : 0);
      workjexi3.IMESH(i, j) = workjexi3.IMESHM(i, j) = m;
      workjexi1.IPLASMA(i, j) = m == 0 ? 1 : 0;
    }
  geomjex();
  i2.IMAGM = 1;
  workjexc3.CMAGM(1) = "C";
  workjexc3.CMAGTYPE(1) = "C";
  workjexr7.RMAGM(1) = 100.0f;
  workjexr4.BZVOK = 10.0f;
  i2.IMWSOURCE = 1;
  workjexc3.CMWSOURCE(1) = "S";
  i2.NMODE = 1;
  workjexr4.FREQMW = 1.0e11f;
  workjexr4.PERCENTC = 0.3f;
  workjexr5.PWRNORM(1) = 100.0f;
  worktarselr3.DEPFAC(1) = 1.0f;
}

std::vector<int> range(int a, int b, int step = 1) {
  std::vector<int> v;
  for (int i = a; i <= b; i += step) v.push_back(i);
  return v;
}

std::string first_line(const std::filesystem::path& p) {
  const std::string text = test::read_file(p);
  return text.substr(0, text.find('\n'));
}

TEST_F(IterationLoop, ModulesRunInTheirOrderWhenOnAndReached) {
  Workjexi2& i2 = workjexi2;
  small_field_chamber();
  i2.IBFIELD = 1;
  i2.ITARSEL = 1;
  i2.IMICW = 1;
  workjexi4.IVOK = 1;
  i2.IEBEAM = 1;
  i2.IHVBEAM = 2;
  workcsi1.ICIR = 2;
  workiivok2.IIVOK_ITER = 1;
  workjexi10.IRADTRANS = 2;
  i2.IWJEX = 1;
  i2.IMOVIE_JEX = 1;
  i2.IMOVIE_TEC1D = 1;
  i2.ISURF = 1;
  i2.ITECPLOT = 1;
  i2.ISURFACE = 1;
  run(4);
  const auto by = calls_by_iteration();
  // The ion Monte Carlo's first call forms the reaction rates itself; later
  // calls take those the kinetics kept.
  EXPECT_EQ(by.at(1), (std::vector<std::string>{"bfield", "tarsel", "microwave", "vok", "vokeb", "ivok_transport",
                                                "valint1_ivok", "ratesub", "valint2_ivok", "calct_ivok", "colf_ivok",
                                                "write70", "writemovie", "write1d", "surf", "convert_tec1",
                                                "write1d_movie", "rerate_sf", "diag_tec", "convertec_surf"}));
  // Iteration 2 adds the photon beam, the circuit and the radiation
  // transport, and no static field.
  EXPECT_EQ(by.at(2), (std::vector<std::string>{"tarsel", "microwave", "vok", "vokeb", "vokhv", "circuit_solve",
                                                "ivok_transport", "valint1_ivok", "valint2_ivok", "calct_ivok",
                                                "colf_ivok", "radiation_trapping", "write70", "writemovie",
                                                "write1d", "surf", "convert_tec1", "write1d_movie", "rerate_sf",
                                                "diag_tec", "convertec_surf"}));
  // From the surface step after IRADTRANS on, the photon sources follow rerate_sf.
  const auto& third = by.at(3);
  const auto rerate = std::find(third.begin(), third.end(), "rerate_sf");
  ASSERT_NE(rerate, third.end());
  EXPECT_EQ(*(rerate + 1), "surface_photon_reactions");
  // The last iteration runs neither the surface Monte Carlo nor rerate_sf.
  const auto& last = by.at(4);
  EXPECT_EQ(std::count(last.begin(), last.end(), "surf"), 0);
  EXPECT_EQ(std::count(last.begin(), last.end(), "rerate_sf"), 0);
  EXPECT_EQ(std::count(last.begin(), last.end(), "diag_tec"), 1);
  EXPECT_EQ(workjexi3.ICIR_ON, 1);
  EXPECT_EQ(workjexi10.IRADTRANS_ON, 1);
  // The loop keeps the coil current the field solver left: none, as this
  // chamber's coil set has no coil, whatever the drive's scale factor.
  EXPECT_EQ(workjexr5.XICOIL_SAVE, worktarselr3.XICOIL);
  EXPECT_EQ(worktarselr3.XICOIL, 0.0f);
  EXPECT_EQ(worktarselr3.XICOILNORM, 1.0f);
  EXPECT_TRUE(report_open_) << "the report stays open after the last iteration";
  // The result file holds the snapshot of the last iteration.
  EXPECT_EQ(first_line("jex.pdt"), fformat("(5I5)", -workjexi1.IRBINS, workjexi1.IZBINS, 4));
}

TEST_F(IterationLoop, TensorSolverAndSecondStaticField) {
  small_field_chamber();
  workjexi2.IBFIELD = 2;
  workjexi2.ITARSEL = 1;
  workjexi2.ITARSEL_TENSOR = 1;
  run(2);
  const auto by = calls_by_iteration();
  // The solver's own power deposition, then the power bookkeeping's.
  EXPECT_EQ(by.at(1), (std::vector<std::string>{"bfield_set", "tarsel_tensor", "powerall", "powerall"}));
  EXPECT_EQ(by.at(2), (std::vector<std::string>{"tarsel_tensor", "powerall", "powerall"}));
}

TEST_F(IterationLoop, RestartWritingCadence) {
  struct Case {
    const char* name;
    int irestart, write, iters, count, iterations;
    std::vector<int> writes;
  };
  const Case cases[] = {
      {"every third from 5", 0, 5, 3, 2, 12, {5, 8, 11, 12}},
      {"defaults: every iteration", 0, 1, 1, 0, 4, {1, 2, 3, 4}},
      {"last iteration only", 0, -1, 1, 0, 6, {6}},
      {"never with IRESTART -1", -1, 1, 1, 0, 4, {}},
      {"restarted run reads first", 1, 3, 2, 1, 5, {3, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("jex1.res");  // the restart file of the case before
    std::filesystem::remove("restart.file");
    test::clear_loop_state();
    SetUp();
    if (c.irestart == 1) {  // the file to continue from: this state, written once
      open_unit(kReportUnit, "jex.out", FileStatus::Old, FileForm::Formatted, FilePosition::Append);
      testing::internal::CaptureStdout();
      write_read_restart(1);
      testing::internal::GetCapturedStdout();
      std::filesystem::rename("jex1.res", "restart.file");
      close_all_units();
      SetUp();
    }
    workjexi2.IRESTART = c.irestart;
    workjexi2.IRESTART_WRITE = c.write;
    workjexi2.IRESTART_ITERS = c.iters;
    workjexi2.IRESTART_COUNT = c.count;
    run(c.iterations);
    EXPECT_EQ(iterations_calling("write_read_restart(1)"), c.writes);
    if (c.irestart == 1) {
      EXPECT_EQ(iterations_calling("write_read_restart(2)"), std::vector<int>{1});
      const auto by = calls_by_iteration();
      EXPECT_EQ(by.at(1).front(), "write_read_restart(2)");
    } else {
      EXPECT_TRUE(iterations_calling("write_read_restart(2)").empty());
    }
  }
}

// The restart files are checked before the first iteration: the file to
// continue from must be there, and the file the run writes must not be left
// from an earlier run.
TEST_F(IterationLoop, RestartFilesCheckedAtStartUp) {
  struct Case {
    const char* name;
    int irestart, write;
    const char* leftover;
    const char* expected;
  };
  const Case cases[] = {
      {"restart.file missing", 1, 1, nullptr, "restart.file: IRESTART = 1 but the working directory holds no restart"},
      {"jex1.res left over", 0, 1, "jex1.res", "jex1.res: a file of this name, left from an earlier run"},
      {"jex1.res left over, written at the last iteration", 0, -1, "jex1.res", "jex1.res: a file of this name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("jex1.res");
    test::clear_loop_state();
    SetUp();
    if (c.leftover) test::write_file(c.leftover, "old");
    workjexi2.IRESTART = c.irestart;
    workjexi2.IRESTART_WRITE = c.write;
    try {
      run(3);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    EXPECT_TRUE(iterations_calling("write_read_restart(1)").empty());
    EXPECT_TRUE(calls_by_iteration().count(1) == 0) << "stopped before the first iteration";
    close_all_units();
  }
  // IRESTART = -1 writes nothing: a leftover jex1.res is no obstacle.
  test::clear_loop_state();
  SetUp();
  workjexi2.IRESTART = -1;
  run(2);
  EXPECT_EQ(test::read_file("jex1.res"), "old");
}

// The 1-D movie conversion from ITECPLOT on gathers every frame since
// IMOVIE_TEC1D; a leftover of its Tecplot file stops the run at start-up.
TEST_F(IterationLoop, OneDimensionalMovieConversion) {
  workjexi2.ITECPLOT = 2;
  workjexi2.IMOVIE_TEC1D = 1;
  workjexi2.IWJEX = 1;  // the conversion reads the result file
  run(3);
  const std::string movie = test::read_file("TECPLOT1D_MOVIE.PDT");
  for (const char* zone : {"T=\"ITER=   1\"", "T=\"ITER=   2\", D=(1)", "T=\"ITER=   3\", D=(1)", "T=\"AVERAGE\""})
    EXPECT_NE(movie.find(zone), std::string::npos) << zone << "\n" << movie;

  test::clear_loop_state();
  SetUp();
  for (const char* file : {"tecplot1d_movie.scr", "jex.pdt", "TECPLOT2D.PDT"}) std::filesystem::remove(file);
  workjexi2.ITECPLOT = 2;
  workjexi2.IMOVIE_TEC1D = 1;
  workjexi2.IWJEX = 1;
  try {
    run(3);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("TECPLOT1D_MOVIE.PDT: a file of this name"), std::string::npos) << e.what();
  }
  EXPECT_EQ(calls_by_iteration().count(1), 0u);
}

TEST_F(IterationLoop, MovieFramesAndResultFileCadence) {
  workjexi2.IMOVIE_JEX = 3;
  workjexi2.IMOVIE_JEX_ITERS = 2;
  workjexi2.IWJEX = 4;
  workjexi2.IMOVIE_TEC1D = 6;
  run(10);
  EXPECT_EQ(iterations_calling("writemovie"), (std::vector<int>{3, 5, 7, 9}));
  EXPECT_EQ(jexmain.IMOVIEA, 4);
  EXPECT_EQ(iterations_calling("write70"), range(4, 10));
  EXPECT_EQ(iterations_calling("write1d"), range(6, 10));
  // One frame per iteration from IMOVIE_TEC1D on (this mesh has no wafer:
  // no points, so empty position and value records), each behind the one
  // before.
  std::string frames;
  for (int it = 6; it <= 10; ++it) frames += fformat("(2I5)", 0, it) + "\n\nF-ION TOT     \n\n*             \n";
  EXPECT_EQ(test::read_file("tecplot1d_movie.scr"), frames);
  // The movie files hold one zone per frame.
  for (const char* file : {"movie_jex.pdt", "movie_jex_1d.pdt"}) {
    const std::string text = test::read_file(file);
    std::size_t zones = 0;
    for (std::size_t at = text.find("ZONE"); at != std::string::npos; at = text.find("ZONE", at + 1)) ++zones;
    EXPECT_EQ(zones, 4u) << file;
  }
  // A second run in the same process numbers its frames from 1 again and
  // writes the same files.
  const std::string first = test::read_file("movie_jex_1d.pdt");
  test::clear_loop_state();
  SetUp();
  for (const char* file : {"movie_jex.pdt", "movie_jex_1d.pdt", "tecplot1d_movie.scr", "jex.pdt"})
    std::filesystem::remove(file);
  workjexi2.IMOVIE_JEX = 3;
  workjexi2.IMOVIE_JEX_ITERS = 2;
  workjexi2.IWJEX = 4;
  workjexi2.IMOVIE_TEC1D = 6;
  run(10);
  EXPECT_EQ(jexmain.IMOVIEA, 4);
  EXPECT_EQ(test::read_file("movie_jex_1d.pdt"), first);
}

TEST_F(IterationLoop, BoltzmannPathOnlyOnItsIterations) {
  // A small argon state the solver and the table path run on; the files of
  // one run are removed before the next, as a new run would find them.
  auto boltzmann_run = [&](int iterations, const std::function<void()>& options) {
    test::clear_loop_state();
    SetUp();
    std::filesystem::remove("VOK.OUT");
    std::filesystem::remove("VOK.PDT");
    std::filesystem::remove("vavuzeror.scr");
    test::boltzmann_state({});
    // The deck's one case (10 Td in argon) gives tables up to about 1 eV;
    // the electrons start inside them, as a discharge these tables describe
    // would (2 eV, the state's default, is beyond what they describe).
    workjexr4.TE = 1.0f;
    workjexi4.IVOK = -1;
    options();
    run(iterations);
  };
  boltzmann_run(10, [] {
    workjexi2.IBOLTZ = 3;
    workjexi2.IWBOLTZ = -1;
  });
  EXPECT_EQ(iterations_calling("boltzcode"), range(1, 3));
  EXPECT_EQ(iterations_calling("quenor"), range(1, 10));
  EXPECT_EQ(workjexi2.IWBOLTZ, 3);
  EXPECT_EQ(workjexi2.IWVOKOUT, 1);  // set on the last iteration
  std::filesystem::remove("boltz.rates");

  boltzmann_run(4, [] {
    workjexi2.IBOLTZ = -1;
    workjexi2.IWVOK = 1;
  });
  EXPECT_EQ(iterations_calling("boltzcode"), range(1, 4));
  EXPECT_EQ(workjexi2.IWVOK, 0);

  // Several regions: the tables are rebuilt on every iteration of the run.
  boltzmann_run(3, [] { workjexi2.IREGIONS = 2; });
  EXPECT_EQ(workjexi2.IBOLTZ, 3);
  EXPECT_EQ(iterations_calling("boltzcode"), range(1, 3));
}

TEST_F(IterationLoop, PureCapacitivePhase) {
  struct Case {
    int irie, itarsel, iterations;
    int pure, timesplit;
  };
  for (const Case c : {Case{-4, 0, 3, 0, 7}, Case{-4, 0, 5, 1, 0}, Case{4, 0, 4, 1, 0}, Case{-4, 1, 6, 0, 7},
                       Case{0, 0, 3, 0, 7}}) {
    SCOPED_TRACE(c.irie);
    test::clear_loop_state();
    SetUp();
    workjexi4.IVOK = 1;
    workjexi2.IRIE = c.irie;
    workjexi2.ITARSEL = c.itarsel;
    workjexi2.ITIMESPLIT = 7;
    run(c.iterations);
    EXPECT_EQ(workjexi2.IRIE_PURE, c.pure);
    EXPECT_EQ(workjexi2.ITIMESPLIT, c.timesplit);
  }
}

TEST_F(IterationLoop, ConvergenceEndsTheRunWithTheNoticeAndOneResultFile) {
  workjexi2.IKINETICS = 1;
  workjexi2.IWJEX = 20;
  workjexi2.ITECPLOT = 20;
  workjexi2.IRESTART_WRITE = 1;
  workjexi2.IRESTART_ITERS = 1;
  jexmain.CONVERGE = 1.0E-3f;
  densities(1.0E10f, 1.0E10f);  // unchanged densities: converged on iteration 2
  run(20);
  EXPECT_EQ(workjexi2.ITER, 2) << "the converged iteration does not advance ITER";
  EXPECT_EQ(iterations_calling("kinetics"), range(1, 2));
  EXPECT_EQ(iterations_calling("write70"), std::vector<int>{2});
  EXPECT_EQ(workjexi2.IWJEX, 2);
  EXPECT_EQ(workjexi2.ITECPLOT, 2);
  EXPECT_EQ(iterations_calling("convert_tec1"), std::vector<int>{2});
  EXPECT_EQ(iterations_calling("write_read_restart(1)"), std::vector<int>{1});  // none on the converged iteration
  EXPECT_TRUE(report_open_);
  ASSERT_GE(report_.size(), 1u);
  EXPECT_EQ(report_.back(), "     ******* DUVO IS ENDING BASED ON GLOBAL CONVERGENCE OF  1.000E-03. ******");
  EXPECT_EQ(report_[report_.size() - 2], "");
  EXPECT_EQ(report_[report_.size() - 3], "");
  std::vector<std::string> cpu_lines;
  for (const auto& l : report_)
    if (l.find("- CPU TIME THIS ITERATION=") != std::string::npos) cpu_lines.push_back(l.substr(0, 19));
  EXPECT_EQ(cpu_lines, std::vector<std::string>{"     ITERATION    1"});
  EXPECT_EQ(terminal_.find("DUVO IS ENDING"), std::string::npos) << "the notice goes to jex.out only";
  EXPECT_EQ(first_line("jex.pdt"), fformat("(5I5)", -workjexi1.IRBINS, workjexi1.IZBINS, 2));
}

TEST_F(IterationLoop, ChangingDensitiesRunEveryIteration) {
  workjexi2.IKINETICS = 1;
  workjexi2.IWJEX = 3;
  jexmain.CONVERGE = 1.0E-30f;  // the controller's criterion
  densities(1.0E10f, 1.0E10f + 1.0E4f);
  run(5);
  EXPECT_EQ(workjexi2.ITER, 6);
  EXPECT_EQ(iterations_calling("write70"), range(3, 5));
  for (const auto& l : report_) EXPECT_EQ(l.find("DUVO IS ENDING"), std::string::npos);
}

// Densities that have settled before a scheduled equation has started do not
// end the run: the gas temperature equation from iteration 4 lets the run end
// on iteration 5, the first whose change was made wholly with it on; a start
// beyond the run's last iteration does not hold it back.
TEST_F(IterationLoop, ConvergenceWaitsForEveryScheduledEquation) {
  workjexi2.IKINETICS = 1;
  jexmain.CONVERGE = 1.0E-3f;
  densities(1.0E10f, 1.0E10f);
  workjexi2.NERG = 4;
  run(20);
  EXPECT_EQ(workjexi2.ITER, 5);
  ASSERT_GE(report_.size(), 1u);
  EXPECT_EQ(report_.back(), "     ******* DUVO IS ENDING BASED ON GLOBAL CONVERGENCE OF  1.000E-03. ******");

  workjexi2.NERG = 30;
  densities(1.0E10f, 1.0E10f);
  run(20);
  EXPECT_EQ(workjexi2.ITER, 2);
}

TEST(GlobalConvergence, EquationStartsPendingUntilPastTheirIteration) {
  struct Case {
    const char* name;
    int nmom, nerg, imom, ierg, iter;
    bool pending;
  };
  const Case cases[] = {
      {"none scheduled", 0, 0, 0, 0, 2, false},
      {"gas temperature before its start", 1, 201, 0, 0, 200, true},
      {"gas temperature on its start iteration", 1, 201, 0, 0, 201, true},
      {"gas temperature one iteration on", 1, 201, 0, 0, 202, false},
      {"ion momentum still ahead", 0, 0, 50, 0, 30, true},
      {"ion temperature still ahead", 0, 0, 0, 120, 119, true},
      {"neutral momentum from the first iteration", 1, 0, 0, 0, 2, false},
      {"a start beyond the last iteration", 0, 400, 0, 0, 250, false},
  };
  for (const Case& c : cases) {
    test::clear_loop_state();
    workjexi2.ITERATIONS = 300;
    workjexi2.NMOM = c.nmom;
    workjexi2.NERG = c.nerg;
    workjexi2.IMOM = c.imom;
    workjexi2.IERG = c.ierg;
    EXPECT_EQ(equation_start_pending(c.iter), c.pending) << c.name;
  }
  test::clear_loop_state();
}

TEST(GlobalConvergence, FractionalChangeOfEveryRegionAndSpecies) {
  test::clear_loop_state();
  workjexi2.IREGIONS = 1;
  workjexi4.ISNUM = 3;
  workcfdiag.IDENSLOT = 2;  // slot 2 current, slot 1 previous
  auto set = [](int k, float n, float p) {
    workcfdiag.DENAVEREG(2, 1, k) = n;
    workcfdiag.DENAVEREG(1, 1, k) = p;
  };
  set(1, 0.0f, 0.0f);  // absent everywhere: f = 0
  set(2, 1.01e10f, 1.0e10f);
  set(3, 5.0e9f, 5.0e9f);
  // f = 1e8 / (0.5 * 2.01e10 + 100) = 0.00995...
  EXPECT_NEAR(fractional_change(1, 2), 1.0e8 / (1.005e10 + 100.0), 1e-7);
  EXPECT_FALSE(global_convergence(0.009f));
  EXPECT_TRUE(global_convergence(0.01f));
  EXPECT_EQ(jexmain.IOTHER, 1);
  EXPECT_EQ(fractional_change(1, 1), 0.0f);
  set(2, 0.0f, 1.0e10f);  // a species that vanished: f = -2 (the sign is kept)
  EXPECT_NEAR(fractional_change(1, 2), -1.0e10 / (0.5e10 + 100.0), 1e-6);
  EXPECT_FALSE(global_convergence(1.9f));
  // A density that is not a number has not converged, whatever the criterion.
  set(2, std::numeric_limits<float>::quiet_NaN(), 1.0e10f);
  EXPECT_FALSE(global_convergence(1.0e30f));
  test::clear_loop_state();
}

TEST_F(IterationLoop, EndOfIterationPlasmaChemistryMonteCarlo) {
  struct Case {
    const char* name;
    int ipcmc, start, profw, aveon;
    int icontrol, zolt;  // unused here: the coupled passes follow
    std::vector<std::string> last;  // calls of rule M on the last iteration
    int mode;
  };
  const Case cases[] = {
      {"final pass runs now", 1, 0, 0, 0, 0, 0, {"valint1_pcmc", "chargex", "pcmcm", "writeprof"}, 1},
      {"in-run profiles written", 1, 2, 0, 1, 0, 0, {"writeprof"}, 1},
      {"profiles written during the run", 1, 2, -3, 1, 0, 0, {}, 1},
      {"off", 0, 0, 0, 0, 0, 0, {}, 0},
  };
  const std::vector<std::string> rule_m{"valint1_pcmc", "chargex", "sputter", "pcmcm", "writeprof", "writezoltprof"};
  // The profile files of the run before (each run creates them new).
  const auto remove_profiles = [] {
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().extension() == ".prof") std::filesystem::remove(e.path());
  };
  auto rule_m_calls = [&](int n) {
    std::vector<std::string> got;
    const auto by = calls_by_iteration();
    for (const auto& s : by.at(n))
      if (std::find(rule_m.begin(), rule_m.end(), s) != rule_m.end()) got.push_back(s);
    return got;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::clear_loop_state();
    SetUp();
    remove_profiles();
    workjexi2.IPCMC = c.ipcmc;
    workjexi2.IPCMC_START = c.start;
    workjexi2.IPCMC_PROFW = c.profw;
    workkini2.IPCMC_AVEON = c.aveon;
    run(3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(rule_m_calls(n), n == 3 ? c.last : std::vector<std::string>{}) << n;
    EXPECT_EQ(workkini2.IPCMC_MODE, c.mode);
  }
  // A controller case boundary coupled to the other plasma model: mode 3 on
  // every iteration before the last, with sputtering inside its window.
  test::clear_loop_state();
  SetUp();
  remove_profiles();
  workconi1.ICONTROL = 1;
  workconi1.IPCMC_ZOLT = 1;
  jexmain.ICONTROL_ITERS = 0;
  jexmain.ICONTROL_CASE = 1;
  workjexi2.ISPUTTER_START = 2;
  workjexi2.ISPUTTER = 2;
  run(3);
  EXPECT_EQ(rule_m_calls(1), (std::vector<std::string>{"valint1_pcmc", "chargex", "pcmcm", "writezoltprof"}));
  EXPECT_EQ(rule_m_calls(2),
            (std::vector<std::string>{"valint1_pcmc", "chargex", "sputter", "pcmcm", "writezoltprof"}));
  EXPECT_EQ(workkini2.IPCMC_MODE, 3);
  // The same with the final pass on and the in-run profiles averaged.
  test::clear_loop_state();
  SetUp();
  remove_profiles();
  workconi1.ICONTROL = 1;
  workconi1.IPCMC_ZOLT = 1;
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 1;
  workkini2.IPCMC_AVEON = 1;
  run(3);
  EXPECT_EQ(rule_m_calls(2), std::vector<std::string>{"writezoltprof"});
  EXPECT_EQ(rule_m_calls(3), (std::vector<std::string>{"writeprof", "writezoltprof"}));
  EXPECT_EQ(workkini2.IPCMC_MODE, 4);
}

TEST_F(IterationLoop, CpuTimeLinesAndBannerInTheReport) {
  workjexi2.ITARSEL = 1;
  workjexi2.ICOILP = 2;
  run(2);
  // "ITERATION ", I4, "- CPU TIME THIS ITERATION=", four I2 separated by ":",
  // " (DAYS:HOURS:MINS:SECS)"; then the cumulative time in the same way.
  auto is_time = [](const std::string& t) {  // I2,":",I2,":",I2,":",I2
    if (t.size() != 11) return false;
    for (int n = 0; n < 4; ++n) {
      const std::string f = t.substr(3 * n, 2);
      if (!(std::isdigit(static_cast<unsigned char>(f[1])) &&
            (f[0] == ' ' || std::isdigit(static_cast<unsigned char>(f[0])))))
        return false;
      if (n < 3 && t[3 * n + 2] != ':') return false;
    }
    return true;
  };
  const std::string tail = " (DAYS:HOURS:MINS:SECS)";
  const std::string head = "     ITERATION ";
  const std::string total = "                     CUMMULATIVE CPU TIME=   ";
  std::vector<std::string> iterations;
  for (std::size_t n = 1; n + 1 < report_.size(); ++n) {
    const std::string& l = report_[n];
    if (l.rfind(head, 0) != 0) continue;
    ASSERT_EQ(l.size(), head.size() + 4 + 26 + 11 + tail.size()) << l;
    iterations.push_back(l.substr(head.size(), 4));
    EXPECT_EQ(l.substr(head.size() + 4, 26), "- CPU TIME THIS ITERATION=");
    EXPECT_TRUE(is_time(l.substr(head.size() + 30, 11))) << l;
    EXPECT_EQ(l.substr(l.size() - tail.size()), tail);
    const std::string& c = report_[n + 1];
    ASSERT_EQ(c.size(), total.size() + 11 + tail.size()) << c;
    EXPECT_EQ(c.substr(0, total.size()), total);
    EXPECT_TRUE(is_time(c.substr(total.size(), 11))) << c;
    EXPECT_EQ(c.substr(c.size() - tail.size()), tail);
    EXPECT_EQ(report_[n - 1], "");
  }
  EXPECT_EQ(iterations, (std::vector<std::string>{"   1", "   2"}));
  // The same lines on the terminal, after the report.
  EXPECT_NE(terminal_.find("     ITERATION    2- CPU TIME THIS ITERATION="), std::string::npos);
  // The banner with the note for several coil sets.
  const auto it = std::find(report_.begin(), report_.end(),
                            "  ITERATION=   1: (NOTE: ICOILP > 1...(JEX POWER DEPOSITION MAY NOT ADD PROPERLY)");
  ASSERT_NE(it, report_.end());
  EXPECT_EQ(*(it - 1), "  ****************");
  EXPECT_EQ(*(it + 1), "  ****************");
  EXPECT_EQ(*(it - 2), "");
  EXPECT_EQ(*(it + 2), "");
}

TEST_F(IterationLoop, LeftoverFilesAreRefusedBeforeTheFirstIteration) {
  struct Case {
    const char* file;
    std::function<void()> options;
  };
  const Case cases[] = {
      {"jex.pdt", [] { workjexi2.IWJEX = 5; }},
      {"kin.pdt", [] { workjexi2.IKINETICS = 1; }},
      {"VOK.OUT", [] {
         workjexi4.IVOK = -1;
         workjexi2.IBOLTZ = 3;
       }},
      {"VOK.PDT", [] {
         workjexi4.IVOK = -1;
         workjexi2.IBOLTZ = 3;
         workjexi2.IWVOK = 1;
       }},
      {"boltz.rates", [] {
         workjexi4.IVOK = -1;
         workjexi2.IBOLTZ = 3;
         workjexi2.IWBOLTZ = 2;
       }},
      {"movie_jex.pdt", [] { workjexi2.IMOVIE_JEX = 3; }},
      {"movie_jex_1d.pdt", [] { workjexi2.IMOVIE_JEX = 6; }},
      {"movie1.pdt", [] {
         workjexi4.IMOVIE = 1;
         workjexi2.IKINETICS = 1;
         workjexi2.IMOVIE_START = 2;
         workjexi2.IMOVIE_END = 4;
       }},
      {"movie1_1d.pdt", [] {
         workjexi4.IMOVIE = 1;
         workjexi2.IKINETICS = 1;
         workjexi2.IMOVIE_START = 6;
         workjexi2.IMOVIE_END = 6;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::clear_loop_state();
    SetUp();
    test::write_file(c.file, "EARLIER\n");
    c.options();
    try {
      run(6);
      ADD_FAILURE() << "a leftover file must stop the run";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
    }
    close_all_units();
    EXPECT_TRUE(calls_by_iteration().count(1) == 0) << "no iteration ran";
    EXPECT_EQ(test::read_file(c.file), "EARLIER\n");
    std::filesystem::remove(c.file);
  }
}

// fields.pdt, created by the first kinetics call when fields are recorded:
// a leftover is refused before the first iteration, and only then.
TEST_F(IterationLoop, LeftoverFieldRecordsAreRefusedBeforeTheFirstIteration) {
  struct Case {
    int ikinetics, irecfields, ilookinit;
    bool refused;
  };
  for (const Case c : {Case{1, 1, 0, true}, Case{1, 0, 0, false}, Case{0, 1, 0, false}, Case{1, 1, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.ikinetics) + std::to_string(c.irecfields) + std::to_string(c.ilookinit));
    test::clear_loop_state();
    SetUp();
    test::write_file("fields.pdt", "EARLIER\n");
    workjexi2.IKINETICS = c.ikinetics;
    workjexi4.IRECFIELDS = c.irecfields;
    workjexi2.ILOOKINIT = c.ilookinit;
    workjexi2.IWJEX = 0;
    densities(1.0e10f, 1.0e10f);
    bool refused = false;
    try {
      run(1);
    } catch (const IoError& e) {
      refused = true;
      EXPECT_NE(std::string(e.what()).find("fields.pdt"), std::string::npos) << e.what();
      close_all_units();
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(test::read_file("fields.pdt"), "EARLIER\n");
  }
}

TEST_F(IterationLoop, LeftoverMatchingHistoryIsRefusedBeforeTheFirstIteration) {
  test::write_file("TECPLOT_MATCHING.PDT", "EARLIER\n");
  workjexi2.ITARSEL = 1;
  try {
    run(2);
    FAIL() << "a leftover TECPLOT_MATCHING.PDT must stop the run";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("TECPLOT_MATCHING.PDT"), std::string::npos) << e.what();
  }
  close_all_units();
  EXPECT_TRUE(calls_by_iteration().count(1) == 0) << "no iteration ran";
  EXPECT_EQ(test::read_file("TECPLOT_MATCHING.PDT"), "EARLIER\n");
}

// The circuit model's files are created by the run: a leftover of an earlier
// run is refused before the first iteration when the run would create it,
// and left alone when it would not.
TEST_F(IterationLoop, LeftoverCircuitFilesRefusedOnlyWhenTheRunCreatesThem) {
  struct Leftover {
    const char* file;
    int icir, iwbarmo, iwcircuit;
    bool refused;
  };
  const Leftover cases[] = {
      {"circuit.out", 2, 0, 0, true},      {"barmo.nam", 2, 1, 0, true},
      {"barmo.nam", 2, 0, 0, false},       {"TECPLOT_CIR.PDT", 2, 0, 1, true},
      {"TECPLOT_CIR.PDT", 2, 0, -1, true}, {"TECPLOT_CIR.PDT", 2, 0, 0, false},
      {"TECPLOT_CIR.PDT", 2, 0, 9, false}, {"circuit.out", 4, 0, 0, false},
  };
  for (const Leftover& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " ICIR=" + std::to_string(c.icir) + " IWBARMO=" + std::to_string(c.iwbarmo) +
                 " IWCIRCUIT=" + std::to_string(c.iwcircuit));
    test::clear_loop_state();
    trace_.clear();
    for (const char* f : {"circuit.out", "barmo.nam", "TECPLOT_CIR.PDT"})
      if (file_exists(f)) std::filesystem::remove(f);
    test::write_file("jex.out", "");
    test::write_file(c.file, "EARLIER\n");
    workcsi1.ICIR = c.icir;
    workcsi1.IWBARMO = c.iwbarmo;
    workcsi1.IWCIRCUIT = c.iwcircuit;
    bool refused = false;
    try {
      run(3);
    } catch (const IoError& e) {
      refused = true;
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
      EXPECT_TRUE(calls_by_iteration().count(1) == 0) << "no iteration ran";
    }
    close_all_units();
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(test::read_file(c.file), "EARLIER\n");
  }
}

TEST_F(IterationLoop, ReportIsClosedBetweenIterations) {
  // A closed report reopened for appending keeps what every iteration wrote:
  // each iteration's banner is there, in order, after the earlier text.
  test::write_file("jex.out", "SET-UP TEXT\n");
  workjexi2.ITARSEL = 1;
  run(3);
  ASSERT_FALSE(report_.empty());
  EXPECT_EQ(report_.front(), "SET-UP TEXT");
  std::vector<std::string> banners;
  for (const auto& l : report_)
    if (l.rfind("  ITERATION=", 0) == 0) banners.push_back(l);
  EXPECT_EQ(banners, (std::vector<std::string>{"  ITERATION=   1:", "  ITERATION=   2:", "  ITERATION=   3:"}));
}

// ---------------------------------------------------------------------------
// Through the main program.

struct JexRun {
  int status = 0;
  std::string error;
  std::vector<std::string> report;
};

JexRun run_main(const test::Deck& d) {
  test::ScratchDir dir;
  test::write_small_run(d);
  test::clear_loop_state();
  JexRun r;
  r.status = test::run_jex_in_place(r.error);
  r.report = test::read_lines("jex.out");
  return r;
}

class MainLoop : public test::TracedTest {
 protected:
  void TearDown() override { test::clear_loop_state(); }
};

TEST_F(MainLoop, LookAtInitialConditionsRunsOneIterationWithOutputOnly) {
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ILOOKINIT = 1, ITERATIONS = 40, IKINETICS = 1, ITARSEL = 1, IBFIELD = 1";
  // The static field of a direct-current winding on the wall metal Z.
  d.groups["DATAIN_MATERIAL"] += ", IMAGM = 1, CMAGM = 'Z', CMAGTYPE = 'C', RMAGM = 100.0";
  d.groups["DATAIN_KIN"] = "DTPOS = 1.0E-12, DTPOSFIRST = 1.0E-12";
  d.groups["DATAIN_IO"] = "IWJEX = 5";
  const JexRun r = run_main(d);
  ASSERT_EQ(r.status, 0) << r.error;
  const auto by = calls_by_iteration();
  ASSERT_EQ(by.size(), 2u);  // set-up and iteration 1
  EXPECT_EQ(by.at(1), (std::vector<std::string>{"bfield", "write70", "write_read_restart(1)"}));
  EXPECT_EQ(workjexi2.ITER, 2);
  int banners = 0, cpu = 0;
  for (const auto& l : r.report) {
    banners += l.rfind("  ITERATION=", 0) == 0;
    cpu += l.rfind("     ITERATION ", 0) == 0;
  }
  EXPECT_EQ(banners, 0) << "the banner belongs to the skipped steps";
  EXPECT_EQ(cpu, 1);
}

TEST_F(MainLoop, ControllerMultipliesTheIterationCount) {
  test::Deck d = test::meshed_deck();
  // The iteration count does not depend on the electron rates: no Monte Carlo.
  d.groups["DATAIN_MODULES"] = "ICONTROL = 1, ITERATIONS = 2, IKINETICS = 0, IVOK = 0";
  d.groups["DATAIN_CONTROLLER"] = "ICONTROL_CASES = 3, ITERATIONS_FIRST = 1";
  const JexRun r = run_main(d);
  ASSERT_EQ(r.status, 0) << r.error;
  const auto by = calls_by_iteration();
  EXPECT_EQ(by.rbegin()->first, 7);
  EXPECT_EQ(by.size(), 8u);
  EXPECT_EQ(workjexi2.ITER, 8);
  EXPECT_TRUE(r.report.back().find("COMPUTER TIME USED") != std::string::npos);
}

}  // namespace
}  // namespace duvo
