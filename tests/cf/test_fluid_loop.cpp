// The fluid time loop as a whole on a small plasma: the retry protocol of a
// failing potential solve, the neutral-only mode, the restart of the step
// ramp by an acceleration, the span of the first iterations and the
// diagnostic slot, the averages of constant fields, the independence of
// the results from the thread count, and a time-resolved movie written from
// inside the loop.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <sstream>
#include <vector>

#include "cf/fluid.h"
#include "common/units.h"
#include "fluid_loop_fixture.h"
#include "chem/heavy_species.h"

#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkinrates.h"

namespace duvo::test {
namespace {

// One stand-in solver double: it records the step and the effective FACD of
// every attempt, and fails when told to.
struct SolveLog {
  std::vector<double> steps;
  std::vector<double> facd;
  bool fail = false;
};
SolveLog solve_log;

void logging_solve(int& IERR, int, int) {
  solve_log.steps.push_back(workkind3.DTSTEP);
  solve_log.facd.push_back(workkind2.FACDEFF);
  IERR = solve_log.fail ? 1 : 0;
}

class FluidLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    fluid_fixture();
    solve_log = SolveLog{};
    set_potential_solve_double(logging_solve);
    fluid_trace().clear();
  }
  // One kinetics call, with what it wrote to the terminal.
  std::string call() {
    ::testing::internal::CaptureStdout();
    coeffsa(workjexr1.DENS);
    return ::testing::internal::GetCapturedStdout();
  }
  ScratchDir dir_;
};

TEST_F(FluidLoop, FailingSolveIsRepeatedWithHalvedStepsAndTheFifthResultKept) {
  solve_log.fail = true;
  workkind2.DTKIN = workjexd2.DTKINMAX / 16.0;
  const std::string out = call();
  const double d = workjexd2.DTKINMAX;
  EXPECT_EQ(solve_log.steps, (std::vector<double>{d, d / 2, d / 4, d / 8, d / 16}));
  EXPECT_EQ(count_text(out, "****WARNING****"), 4);
  EXPECT_EQ(count_text(out, "Solver did not converge at t="), 4);
  EXPECT_EQ(count_text(out, "The next attempt is the last: its result is kept"), 1);
  // The fifth result stands: the species advance once and the call ends.
  EXPECT_EQ(count_calls("cpupdate"), 1);
  EXPECT_EQ(count_calls("sorfactors"), 5);
  EXPECT_DOUBLE_EQ(workkind3.TCALL, d / 16);
  EXPECT_DOUBLE_EQ(workcfgas.TIMEKIN, d / 16);
}

// The species updates read the step, the call time and the reaction sources
// that the loop leaves in place: every solve sees sources rebuilt from
// nothing (a stale source of the previous step would be counted twice, as
// the rate routine only adds), and the call clock runs over the steps taken.
double largest_source = 0.0;
std::vector<double> call_times;
void stale_source_solve(int& IERR, int, int) {
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= kNz; ++j)
      for (int i = 1; i <= kNr; ++i) {
        largest_source = std::max(largest_source, std::abs(workkinrates.SRC(i, j, k)));
        workkinrates.SRC(i, j, k) = 1.0e30;  // left behind for the next rate refresh
      }
  call_times.push_back(workkind3.TCALL);
  IERR = 0;
}

TEST_F(FluidLoop, StepsStartFromFreshSourcesAndTheElectronMomentumFromThePresentFluxes) {
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i) {
      workkinrates.SRC(i, j, 3) = 1.0e17;  // left over from the previous call
      workfluidcircuit.FLUXR(i, j, 1) = 1.0e15 * i;
      workfluidcircuit.FLUXZ(i, j, 1) = -2.0e15 * j;
    }
  largest_source = 0.0;
  call_times.clear();
  set_potential_solve_double(stale_source_solve);
  workjexi2.ITER = 2;
  workjexi2.ITERATIONS = 2;
  workjexi2.IEMOM = 2;
  workjexi2.IMOM = 1;  // keeps the fluxes from being cleared with the cycle
  open_unit(4, "kin.pdt", FileStatus::New);
  call();
  ASSERT_GT(call_times.size(), 1u);
  EXPECT_EQ(largest_source, 0.0);
  // The ions advanced with the fresh (zero) source: their inventory is not
  // that of a 1e30 source over a step.
  EXPECT_LT(workchemd3.DEN(3, 3, 3), 1.0e12);
  // Each step starts at the sum of the steps before it; the call ends on its span.
  EXPECT_EQ(call_times.front(), 0.0);
  EXPECT_GE(workkind3.TCALL, 0.9999999 * workkind2.DTKIN);
  EXPECT_EQ(workglobal.FLUXRH(2, 3, 1), 2.0e15);
  EXPECT_EQ(workglobal.FLUXZH(2, 3, 1), -6.0e15);
}

TEST_F(FluidLoop, HundredthFailureClosesTheWarnings) {
  solve_log.fail = true;
  workkind2.DTKIN = 30.0 * workjexd2.DTKINMAX / 16.0;
  const std::string out = call();
  EXPECT_EQ(solve_log.steps.size(), 150u);
  EXPECT_EQ(count_text(out, "****WARNING****"), 100);
  EXPECT_EQ(count_text(out, "This is the 100th occurance. No more messages will be written."), 1);
}

TEST_F(FluidLoop, NeutralOnlyModeMakesOneAttemptPerStep) {
  workjexi2.INOPLASMA = 1;
  solve_log.fail = true;
  call();
  EXPECT_TRUE(solve_log.steps.empty());
  EXPECT_EQ(count_calls("sorfactors"), 0);
  EXPECT_EQ(count_calls("cpupdate"), 0);
  // Steps of (1/f)/RFFAC, neutrals every step.
  EXPECT_NEAR(workkind3.DTSTEP, 1.0 / 13.56e6 / 100.0, 1e-20);
  EXPECT_EQ(workcfloop.NSTEP_FLUID, 14);
  EXPECT_EQ(count_calls("nupdate"), 14);
}

TEST_F(FluidLoop, AccelerationRestartsTheFacdRamp) {
  workjexd2.FACD = 0.5;
  workjexi2.ITERATIONS = 2;
  workjexi4.IACCEL_START = 1;
  workjexi4.IACCEL = 1;
  workkind3.TGUESSKIN = 59.5e-9;
  workkind2.DTKIN = 100.0e-9;
  call();
  ASSERT_EQ(solve_log.facd.size(), 100u);
  EXPECT_NEAR(solve_log.facd[0], 0.99, 1e-15);
  EXPECT_NEAR(solve_log.facd[24], 0.75, 1e-15);
  EXPECT_DOUBLE_EQ(solve_log.facd[59], 0.5);
  EXPECT_NEAR(solve_log.facd[60], 0.99, 1e-15);
  EXPECT_EQ(count_calls("chargen(1)"), 1);
  EXPECT_EQ(workcfloop.NSTEPKIN, 40);
}

TEST_F(FluidLoop, SpanOfTheFirstIterationsAndTheDiagnosticSlot) {
  workjexi2.ITERATIONS = 5;
  const double span = workkind2.DTKIN;
  const std::vector<int> slots{1, 2, 1};
  for (int iter = 1; iter <= 3; ++iter) {
    workjexi2.ITER = iter;
    call();
    EXPECT_EQ(workcfdiag.IDENSLOT, slots[iter - 1]) << iter;
    // Without DTPOSFIRST the first span is two rf periods; the second
    // iteration uses the span of the options again.
    EXPECT_DOUBLE_EQ(workkind2.DTKIN, iter == 1 ? 2.0 / 13.56e6 : span) << iter;
  }
}

TEST_F(FluidLoop, AveragesOfConstantFieldsEqualTheFields) {
  workjexi2.IRIE = 1;  // rf-resolved: the whole short call is in the window
  // A fourth species that no update moves (a neutral without transport)
  // carries a constant flux through the call.
  workjexi4.ISNUM = 4;
  workjexc1.SPNAME(4) = "AR*";
  workjexr6.SPMASS(4) = 39.948f;
  workjexi5.ITRANSP(4) = 0;
  workjexr1.SPSCALE(4) = 1.0f;
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) {
      workkind2.ER(i, j) = 100.0 + i;
      workkind2.EZ(i, j) = -50.0 + 3 * j;
      workkind2.PHI(i, j) = 3.0 * i + j;
      workchemd3.DEN(i, j, 4) = workchemd3.DENPREV(i, j, 4) = 1.0e11;
      workfluidcircuit.FLUXR(i, j, 4) = 1.0e15 * (i + 1);
      workfluidcircuit.FLUXZ(i, j, 4) = -2.0e15 * j;
      if (j >= 1) workkinrates.RATE(i, j, 2) = 4.0e12 * (i + j);
    }
  workjexi2.IRNUM = 2;
  workjexi2.ITER = 2;  // the first iteration clears the potential and fluxes
  workjexi2.ITERATIONS = 2;
  workjexi2.IMOM = 1;  // keeps the fluxes from being cleared with each cycle
  open_unit(4, "kin.pdt", FileStatus::New);
  call();
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i) {
      EXPECT_NEAR(workglobal.ERAVE(i, j), 100.0 + i, 1e-12 * (100.0 + i));
      EXPECT_NEAR(workglobal.EZAVE(i, j), -50.0 + 3 * j, 1e-12 * 50.0);
      EXPECT_NEAR(workglobal.PHIAVE(i, j), 3.0 * i + j, 1e-5 * (3.0 * i + j));
      EXPECT_NEAR(workglobal.DENAVE(i, j, 2), 3.0e14, 1e-12 * 3.0e14);
      EXPECT_NEAR(workglobal.FLUXRAVE(i, j, 4), 1.0e15 * (i + 1), 1e-12 * 1.0e15 * (i + 1));
      // The run-control copy of the electron flux is its average.
      EXPECT_NEAR(workkind1.RATEAVE(i, j, 2), 4.0e12 * (i + j), 1e-12 * 4.0e12 * (i + j));
      if (i < kNr && j < kNz) {
        const double f = workglobal.FLUXRAVE(i, j, 1);
        EXPECT_NEAR(workcfdiag.EFLUXR(i, j), f, 1e-5 * std::abs(f) + 1e-30);
      }
      // The node field leaves the call as its average.
      EXPECT_NEAR(workkind2.ER(i, j), 100.0 + i, 1e-12 * (100.0 + i));
    }
  EXPECT_EQ(workcfloop.IAVERAGING, 1);
  // The run-control copies of the potential and the densities.
  EXPECT_FLOAT_EQ(workcfdiag.POTEN(2, 3), 9.0f);
  EXPECT_FLOAT_EQ(workjexr1.DENS(2, 3, 2), 3.0e14f);
}

// The rf-bias averaging mode hands the fluid loop's window average of the
// reaction rates to the end-of-call bookkeeping: a rate held constant through
// the call comes back as itself, not as zero.
TEST_F(FluidLoop, WindowAveragesReachTheEndOfCallBookkeeping) {
  for (int j = 1; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) workkinrates.RATE(i, j, 2) = 4.0e12 * (i + j);
  workjexi2.IRIE = 1;  // rf-resolved from the first iteration: the whole call is the window
  workjexi2.IRNUM = 2;
  workjexi2.ITER = 2;
  workjexi2.ITERATIONS = 2;
  open_unit(4, "kin.pdt", FileStatus::New);
  call();
  resetparam();
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i)
      EXPECT_NEAR(workkinrates.RATE(i, j, 2), 4.0e12 * (i + j), 1e-12 * 4.0e12 * (i + j)) << i << "," << j;
}

// The fluid loop opens bc's electrode energy windows over the last two
// periods of the call: the metals' from TBIASAVE at the bias frequency, the
// coils' from TCOILSTART at the slowest driven coil. The time bc sums in each
// window is then two periods of its source, to within one step.
TEST_F(FluidLoop, ElectrodeEnergyWindowsSpanTheLastTwoPeriods) {
  struct Case {
    const char* what;
    int IRIE;
    double period;  // of the source the window follows (s)
    double* window;
  };
  const Case cases[] = {{"metals at the bias frequency", 1, 1.0e-9, &workchemd1.TAVE},
                        {"coils at the slowest coil frequency", -1, 2.0e-9, &workchemd1.TCOILAVE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    workjexi2.IRIE = c.IRIE;
    workjexi2.ITER = 2;
    workjexi2.ITERATIONS = 2;
    workjexd1.FREQ = 1.0e9;
    workjexi2.ICOILS = 2;
    workjexd1.VRFCOIL(1) = workjexd1.VRFCOIL(2) = 100.0;
    workjexd1.FREQC(1) = 5.0e8;
    workjexd1.FREQC(2) = 1.0e9;
    workjexr5.RFFAC = 50.0f;
    open_unit(4, "kin.pdt", FileStatus::New);
    call();
    close_unit(4);
    std::filesystem::remove("kin.pdt");
    close_all_units();
    std::filesystem::remove("vavuzeror.scr");
    EXPECT_NEAR(*c.window, 2.0 * c.period, c.period / 50.0);
  }
}

TEST_F(FluidLoop, ResultsDoNotDependOnTheThreadCount) {
  const auto run = [&](int threads) {
    fluid_fixture();
    set_potential_solve_double(logging_solve);
    solve_log = SolveLog{};
    workjexi2.IRIE = 1;
    workjexi2.ITER = 2;
    workjexi2.ITERATIONS = 2;
    workjexi2.IMOM = 1;
    for (int k = 1; k <= 3; ++k)
      for (int j = 0; j <= kNz + 1; ++j)
        for (int i = 0; i <= kNr + 1; ++i) {
          workchemd3.DEN(i, j, k) *= 1.0 + 0.1 * i + 0.01 * j * k;
          workchemr1.XMOBR(i, j, k) = 1.0e3f * static_cast<float>(i + j);
          workchemr1.XMOBZ(i, j, k) = 2.0e3f * static_cast<float>(k);
          workfluidcircuit.FLUXR(i, j, k) = 1.0e14 * (i - j) * k;
          workfluidcircuit.FLUXZ(i, j, k) = 3.0e13 * (i + 2 * j);
          workkind2.ER(i, j) = 10.0 * i - j;
          workkind2.EZ(i, j) = 5.0 * j;
        }
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    open_unit(4, "kin.pdt", FileStatus::New);
    call();
    omp_set_num_threads(before);
    close_unit(4);
    std::filesystem::remove("kin.pdt");
    // Each thread count is a run of its own: the species table's scratch file
    // goes with it.
    close_all_units();
    std::filesystem::remove("vavuzeror.scr");
    std::vector<double> out = solve_log.steps;
    for (int j = 1; j <= kNz; ++j)
      for (int i = 1; i <= kNr; ++i) {
        out.push_back(workglobal.ERAVE(i, j));
        out.push_back(workglobal.JRAVE(i, j));
        out.push_back(workglobal.PISPAVE(i, j, 3));
        out.push_back(workcfdiag.PEAVE(i, j));
      }
    return out;
  };
  EXPECT_EQ(run(1), run(8));
}

// A time-resolved movie of one rf period in a static axial field of 10 V/cm:
// each frame written from inside the loop carries the instantaneous source,
// charge and power quantities. The electrons drift against the field with
// the mobility e / (m nu) of their collision frequency (1e9/s), so the power
// they take is the Ohmic sigma E^2, sigma = n e^2 / (m nu). They are the
// only charged species here: the power into all charged species is theirs,
// and the charge density is -e n. The last row has no face above it and
// shows no power; the run has no coil, so the total power is the
// electrostatic one.
TEST_F(FluidLoop, TimeResolvedMovieShowsTheInstantaneousPower) {
  workjexi2.IRIE = 1;
  workjexi2.ITER = 2;
  workjexi2.ITERATIONS = 2;
  workjexd1.FREQ = 1.0e8;  // a short period: ten steps
  workkind2.DTKIN = 1.0 / workjexd1.FREQ;
  workjexr4.RADIUS = 2.5f;
  workjexr4.HEIGHT = 2.0f;
  workjexi4.IMOVIE = 1;
  workjexi2.IMOVIE_START = 2;  // the movie starts with this iteration
  workjexi2.IMOVIE_END = 2;
  workjexi2.IMOVIE_CYCLES = 1;
  workjexi4.IMOVIE_FRAMES = 3;
  const char* names[] = {"E", "RHO", "POWALL", "POWRF", "POWRFE"};
  for (int k = 1; k <= 5; ++k) workjexc1.CMOVIE_JEX(k) = names[k - 1];
  workjexc1.CMOVIE_SOURCE(1) = "E";
  workjexi1.ICHARGE(3) = 0;  // the electrons are the only charged species
  workjexc1.SPNAME(3) = "AR*";
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) {
      workpotential.EFZ(i, j) = 10.0;
      workcfloop.IPUMPCELL(i, j) = 1;  // no pump cell
    }
  open_unit(4, "kin.pdt", FileStatus::New);
  call();
  const std::string text = read_file("movie1_1d.pdt");
  for (const char* name : {"\"E                   \"", "\"S-E                 \"", "\"RHO                 \"",
                           "\"POWALL              \"", "\"POWRF               \"", "\"POWRFE              \""})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_EQ(count_text(text, "ZONE"), 4) << "frames at the start of the period and a third of it apart";
  // The last frame's blocks along the axial line, in list order: E, S-E,
  // RHO, POWALL, POWRF, POWRFE, each over rows 1..5.
  std::istringstream last(text.substr(text.rfind("T=\"CYCL=")));
  std::string title;
  std::getline(last, title);
  std::vector<double> v;
  for (double x; last >> x;) v.push_back(x);
  ASSERT_EQ(v.size(), 6u * kNz) << text;
  const auto block = [&](int b, int j) { return v[(b - 1) * kNz + (j - 1)]; };
  constexpr double e = 1.602176634e-19, me = 9.1093837e-28;  // C, g
  for (int j = 1; j <= kNz; ++j) {
    SCOPED_TRACE(j);
    const double ne = block(1, j);
    EXPECT_NEAR(block(3, j), -e * ne, 0.01 * e * ne);
    if (j == kNz) {
      for (int b = 4; b <= 6; ++b) EXPECT_EQ(block(b, j), 0.0);
      continue;
    }
    const double ohmic = ne * e * e / (me * 1.0e9) * 1.0e7 * 100.0;  // sigma E^2 in W/cm^3 (g cm^2/s^2 = 1e-7 J)
    EXPECT_NEAR(block(6, j), ohmic, 0.01 * ohmic);
    EXPECT_EQ(block(5, j), block(6, j));
    EXPECT_EQ(block(4, j), block(5, j));
  }
}

}  // namespace
}  // namespace duvo::test
