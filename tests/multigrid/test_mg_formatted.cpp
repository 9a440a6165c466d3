// Text written by the multigrid library: the driver's terminal lines and
// report record, the capacity and cycle errors, the coefficient listing.
//
// Golden lines: tools/mg_report_goldens.f90 run with gfortran.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "mg_problem.h"
#include "test_support.h"

namespace duvo {
namespace {

using test::PoissonProblem;

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

std::string captured() {
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

class MgFormatted : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_mg_counters(); }
  test::ScratchDir dir;
};

TEST_F(MgFormatted, FirstSolveTunesOnceAndThousandthSolveTunesAgain) {
  PoissonProblem pb(6, 5, true);
  auto st = pb.storage(2);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(solve_mg_region(1.0, 4, pb.problem(1e-6), st));
  ASSERT_TRUE(solve_mg_region(1.0, 4, pb.problem(1e-6), st));
  std::string out = captured();
  EXPECT_EQ(count_of(out, " NEW optimal SOR factor ==================>"), 1) << out;
  EXPECT_EQ(work_mgi.nsolves_tune, 2);
  work_mgi.nsolves_tune = 999;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(solve_mg_region(1.0, 4, pb.problem(1e-6), st));  // the 1000th since tuning
  ASSERT_TRUE(solve_mg_region(1.0, 4, pb.problem(1e-6), st));  // tunes first
  out = captured();
  EXPECT_EQ(count_of(out, " NEW optimal SOR factor ==================>"), 1) << out;
  EXPECT_EQ(work_mgi.nsolves_tune, 1);
}

TEST_F(MgFormatted, TuningLineLayout) {
  EXPECT_EQ(list_line("NEW optimal SOR factor ==================>", 1.85),
            " NEW optimal SOR factor ==================>   1.8500000000000001     ");
  EXPECT_EQ(list_line("errormax = ", 0.0123), " errormax =    1.2300000000000000E-002");
}

TEST_F(MgFormatted, ReportRecordEveryHundredSolves) {
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  PoissonProblem pb(6, 5, true);
  auto st = pb.storage(2);
  work_mgi.nsolves_tune = 0;
  work_mgr8.omega_new = 1.85;
  work_mgi.nsolves = 99;
  work_mgi.ncycles_sum = 326;
  ASSERT_TRUE(solve_mg_region(1.0, 4, pb.problem(1e30), st));  // one cycle
  EXPECT_EQ(work_mgi.ncycles_sum, 0);
  close_unit(kReportUnit);
  EXPECT_EQ(test::read_file("jex.out"), "      100   1.850   3.270   =nsolves,alpha,av_cycles\n");
}

TEST_F(MgFormatted, StorageTooSmallStopsNamingTheLimit) {
  PoissonProblem pb(62, 30, true);
  std::vector<double> st(1000);
  work_mgi.nsolves_tune = 0;
  work_mgr8.omega_new = 1.0;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW((void)solve_mg_region(1.0, 3, pb.problem(1e-6), st), RunStop);
  const std::string out = captured();
  EXPECT_EQ(out,
            "\n     ***** ERROR *****\n"
            "     With ISOR_MULTIGRID option, nrzsize1 =   1000 < maxvsize =   40960.\n"
            "     Increase ISORMGDIM2. Current value=   1000.\n\n");
}

TEST_F(MgFormatted, UnconvergedSolveRetriesBoundedTimesAndKeepsThePotential) {
  PoissonProblem pb(6, 6, true);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) pb.phi(i, j) = 0.3;
  const PoissonProblem start = pb;
  auto st = pb.storage(2);
  work_mgi.nsolves_tune = 0;
  work_mgr8.omega_new = 1.2;
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(solve_mg_region(1.0, 4, pb.problem(0.0), st));  // tolerance 0 is never met
  const std::string out = captured();
  EXPECT_EQ(count_of(out, " errormax = "), MG_MAX_ATTEMPTS);
  EXPECT_EQ(count_of(out, " SORERR   =    0.0000000000000000"), MG_MAX_ATTEMPTS);
  EXPECT_EQ(count_of(out, "NEW optimal SOR factor"), MG_MAX_ATTEMPTS - 1);
  EXPECT_NE(out.find("solve_mg: no convergence in 3 attempts of 200 multigrid cycles;"), std::string::npos);
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) ASSERT_EQ(pb.phi(i, j), start.phi(i, j));
  EXPECT_EQ(work_mgi.nsolves, 0);
}

TEST_F(MgFormatted, CycleNameErrors) {
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  std::vector<int> lv(100);
  int n = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(mg_gen_cycle("X", 4, n, lv), RunStop);
  EXPECT_THROW(mg_gen_cycle("v", 4, n, lv), RunStop);
  const std::string out = captured();
  EXPECT_EQ(count_of(out, "     the following cycle type is not supported."), 2);
  EXPECT_NE(out.find(" X\n"), std::string::npos);
  EXPECT_THROW(mg_gen_cycle("W", 4, n, lv), RunStop);
  EXPECT_THROW(mg_gen_cycle("W4", 4, n, lv), RunStop);
  close_unit(kReportUnit);
  const std::string rep = test::read_file("jex.out");
  EXPECT_NE(rep.find(" PROBLEM in mg_gen_w_cycle, cType needs depth #\n cType = W\n"), std::string::npos) << rep;
  EXPECT_NE(rep.find("   nmid must satisfy: 1 < nmid < nlevels\n nmid,nlevels =            4           4\n"),
            std::string::npos)
      << rep;
}

TEST_F(MgFormatted, CoefficientListingIncludesTheGhostColumn) {
  mg_init_vars();
  int nsize = 0;
  gen_level_offsets(1, 2, 2, 1, nsize);
  std::vector<double> st(nsize, 0.0);
  MgLevel(st.data(), 2, 2)(3, 1, MG_VFXR) = 0.25;
  ::testing::internal::CaptureStdout();
  mg_report_factors(st.data(), 1, kTerminal);
  const std::string out = captured();
  EXPECT_EQ(out,
            " ===========================================\n"
            " level =            1\n"
            "  ix    vc(,,4), vc(,,9), ...\n"
            "   0  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00\n"
            "   1  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00\n"
            "   2  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00\n"
            "   3  0.2500E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00\n"
            " ===========================================\n");
}

}  // namespace
}  // namespace duvo
