// SOR-factor autotuning of the 9-point multigrid solve.
#include <gtest/gtest.h>

#include <vector>

#include "multigrid/multigrid.h"
#include "mg_problem.h"

namespace duvo {
namespace {

using test::PoissonProblem;

TEST(MgAutotune, UnreachableToleranceSettlesOnTheFirstCandidateOfTheFinePass) {
  PoissonProblem pb(6, 6, true);
  test::reset_mg_counters();
  auto st = pb.storage(2);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) pb.phi(i, j) = 0.1 * i - 0.05 * j;
  mg_load_problem(1.0, 2, pb.problem(-1.0), st);
  mg_reset_sor_factors_9pt(1.4, st);
  double optimum = 0;
  mg_autotune_sorfac(optimum, -1.0, st, 0, 7, 0, 7, 0, 7, 0, 7);
  // Every candidate counts 200; the coarse pass keeps 0.1, the fine pass
  // starts at 0 and keeps its first candidate.
  EXPECT_DOUBLE_EQ(optimum, 0.01);
  EXPECT_EQ(work_mgi.ncycles_sum, 100);
  for (int l = 0; l <= MG_MAXLEVELS; ++l) ASSERT_EQ(work_mgr8.omega(l), 1.4);
  PoissonProblem back(6, 6, true);
  mg_get_field(back.phi.view(), 0, 7, 0, 7, st);
  for (int j = 0; j <= 7; ++j)
    for (int i = 0; i <= 7; ++i) ASSERT_EQ(back.phi(i, j), pb.phi(i, j));
}

TEST(MgAutotune, TunedFactorNeedsNoMoreCyclesThanUnitRelaxation) {
  PoissonProblem pb(20, 14, true);
  test::reset_mg_counters();
  auto st = pb.storage(3);
  mg_load_problem(1.0, 3, pb.problem(1e-6), st);
  double optimum = 0;
  mg_autotune_sorfac(optimum, 1e-6, st, 0, 21, 0, 15, 0, 21, 0, 15);
  EXPECT_GT(optimum, 0.5);
  EXPECT_LT(optimum, 2.0);
  const auto cycles = [&](double omega) {
    PoissonProblem q(20, 14, true);
    test::reset_mg_counters();
    work_mgi.nsolves_tune = 0;
    work_mgr8.omega_new = omega;
    EXPECT_TRUE(solve_mg_region(1.0, 3, q.problem(1e-6), st));
    return work_mgi.ncycles_sum;
  };
  const int tuned = cycles(optimum), plain = cycles(1.0);
  std::printf("tuned factor %.2f: %d cycles; factor 1.0: %d cycles\n", optimum, tuned, plain);
  EXPECT_LE(tuned, plain);
}

}  // namespace
}  // namespace duvo
