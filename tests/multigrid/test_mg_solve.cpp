// The multigrid solve on manufactured Poisson problems: second-order error
// under refinement, residual reduction per V cycle, agreement with a direct
// sparse solve, thread-count independence and the driver's bookkeeping.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "multigrid/multigrid.h"
#include "mg_problem.h"
#include "common/errors.h"
#include "potential_arrays.h"
#include "workjexd2.h"
#include "workjexi2.h"

namespace duvo {
namespace {

using test::PoissonProblem;

// Solves without tuning (the tuner's report line is checked elsewhere).
bool solve_with(PoissonProblem& pb, double omega, double tol, int maxlevels = 4) {
  test::reset_mg_counters();
  work_mgi.nsolves_tune = 0;
  work_mgr8.omega_new = omega;
  auto st = pb.storage(maxlevels);
  return solve_mg_region(1.0, maxlevels, pb.problem(tol), st);
}

class MgSolveStencil : public ::testing::TestWithParam<bool> {};

TEST_P(MgSolveStencil, ErrorFallsAsHSquared) {
  const bool nine = GetParam();
  std::vector<double> err;
  for (int n : {15, 31, 63}) {
    PoissonProblem pb(n, n, nine);
    ASSERT_TRUE(solve_with(pb, 1.2, 1e-11));
    err.push_back(pb.max_error(pb.exact));
  }
  for (std::size_t k = 1; k < err.size(); ++k) {
    const double order = std::log2(err[k - 1] / err[k]);
    std::printf("%s-point: h = 1/%d  max error %.3e  observed order %.3f\n", nine ? "9" : "5", 16 << k, err[k],
                order);
    EXPECT_NEAR(order, 2.0, 0.15);
  }
}

// Residual factors per cycle. The coarse correction is constant over each
// coarse block, which bounds the two-grid factor (exact coarse solve) at about
// 0.12 for 5+5 sweeps, independent of h; the driver's V cycle adds the error
// of 5 sweeps on its coarsest level. The factors are printed for the record.
double mean_factor(PoissonProblem& pb, std::vector<double>& st, double omega, int cycles, double* first = nullptr) {
  double* level1 = mg_level(st, 1);
  mg_set_field(std::as_const(pb.phi).view(), 0, pb.n + 1, 0, pb.m + 1, st);
  mg_reset_sor_factors_9pt(omega, st);
  double rmax = 0, r0 = 0, r = 0;
  mg_get_residual_max_rms(level1, rmax, r0);
  const double start = r0;
  for (int c = 1; c <= cycles; ++c) {
    mg_run_cycle(st);
    mg_get_residual_max_rms(level1, rmax, r);
    if (c == 1 && first) *first = r / start;
  }
  return std::pow(r / start, 1.0 / cycles);
}

TEST_P(MgSolveStencil, ResidualFactorPerCycle) {
  const bool nine = GetParam();
  const char* name = nine ? "9-point" : "5-point";
  // The driver's configuration on the 75 x 65 interior of a full mesh:
  // 4 levels, V cycle with 5 sweeps per step.
  PoissonProblem pb(75, 65, nine);
  test::reset_mg_counters();
  auto st = pb.storage(4);
  mg_load_problem(1.0, 4, pb.problem(1e-12), st);
  double first = 0;
  const double v55 = mean_factor(pb, st, 1.2, 8, &first);
  std::printf("%s, 75x65, driver V(5,5) at omega 1.2: first cycle %.4f, mean over 8 cycles %.4f\n", name, first, v55);
  EXPECT_LT(first, 0.1);
  EXPECT_LT(v55, 0.5);
  mg_set_cycle("V", work_mgi.nlevels, 1);
  std::printf("%s, 75x65, V(1,1) at omega 1.0: mean over 8 cycles %.4f\n", name, mean_factor(pb, st, 1.0, 8));

  // Two-grid factor with an exact coarse solve: independent of the mesh size.
  std::vector<double> tg;
  for (int n : {31, 63}) {
    PoissonProblem q(n, n, nine);
    auto s2 = q.storage(2);
    mg_load_problem(1.0, 2, q.problem(1e-12), s2);
    const int lev[3] = {1, 2, 1}, sw[3] = {5, 2000, 5};
    mg_set_cycle_explicit(3, lev, sw);
    tg.push_back(mean_factor(q, s2, 1.0, 6));
    std::printf("%s, %dx%d, two-grid (5,5) with exact coarse solve: mean factor %.4f\n", name, n, n, tg.back());
    EXPECT_LT(tg.back(), 0.15);
  }
  EXPECT_NEAR(tg[0], tg[1], 0.03);
}

INSTANTIATE_TEST_SUITE_P(Stencils, MgSolveStencil, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NinePoint" : "FivePoint"; });

TEST(MgSolve, MatchesDirectSparseSolveOnFluidArrays) {
  // The fluid module's arrays over the full node range of a 75 x 75 mesh:
  // i = 0..75, j = -5..70, a 9-point anisotropic operator with corner terms
  // (a rotated diffusion tensor) and one held interior electrode.
  test::reset_mg_counters();
  workjexi2.IRMIN = 0;
  workjexi2.IRMAX = 75;
  workjexi2.IZMIN = -5;
  workjexi2.IZMAX = 70;
  workjexd2.SORERR = 1e-9;
  auto& k2 = workkind2;
  auto& wg = workglobal;
  for (auto* a : {&k2.PHI, &k2.SORSRC, &k2.CPHI_IP, &k2.CPHI_IM, &k2.CPHI_JP, &k2.CPHI_JM, &wg.CPHI_IPJP, &wg.CPHI_IPJM,
                  &wg.CPHI_IMJP, &wg.CPHI_IMJM, &wg.PHI_OLD})
    a->fill(0.0);
  wg.ISTENCIL.fill(0);
  PoissonProblem ref(74, 74, true);  // reused for the direct solve: same shape, shifted j
  for (int j = -5; j <= 70; ++j)
    for (int i = 0; i <= 75; ++i) {
      const int jj = j + 5;
      const bool edge = i == 0 || i == 75 || j == -5 || j == 70;
      const bool electrode = i >= 30 && i <= 34 && j >= 20 && j <= 24;
      const double x = i / 75.0, y = jj / 75.0;
      if (edge || electrode) {
        k2.PHI(i, j) = electrode ? 100.0 : 10.0 * x * y;
        wg.ISTENCIL(i, j) = 0;
        continue;
      }
      wg.ISTENCIL(i, j) = 1;
      // Diffusion tensor [[1, 0.3], [0.3, 0.5]]: edge couplings from the
      // diagonal, corner couplings from the off-diagonal term.
      const double dxx = 1.0, dyy = 0.5, dxy = 0.3, c = 2 * (dxx + dyy);
      k2.CPHI_IP(i, j) = k2.CPHI_IM(i, j) = dxx / c;
      k2.CPHI_JP(i, j) = k2.CPHI_JM(i, j) = dyy / c;
      wg.CPHI_IPJP(i, j) = wg.CPHI_IMJM(i, j) = 0.5 * dxy / c;
      wg.CPHI_IPJM(i, j) = wg.CPHI_IMJP(i, j) = -0.5 * dxy / c;
      k2.SORSRC(i, j) = 1e-3 * std::sin(3.1 * x) / c;
    }
  // The same system for the direct solve.
  for (int j = 0; j <= 75; ++j)
    for (int i = 0; i <= 75; ++i) {
      ref.sten(i, j) = wg.ISTENCIL(i, j - 5);
      ref.phi(i, j) = k2.PHI(i, j - 5);
      ref.src(i, j) = k2.SORSRC(i, j - 5);
      const PotentialArray<double>* cs[8] = {&k2.CPHI_IP,   &k2.CPHI_IM,   &k2.CPHI_JP,   &k2.CPHI_JM,
                                             &wg.CPHI_IPJP, &wg.CPHI_IPJM, &wg.CPHI_IMJP, &wg.CPHI_IMJM};
      for (int k = 0; k < 8; ++k) ref.coef[k](i, j) = ref.sten(i, j) ? (*cs[k])(i, j - 5) : 0.0;
    }
  const auto direct = ref.direct();
  work_mgi.nsolves_tune = 0;
  work_mgr8.omega_new = 1.2;
  ASSERT_TRUE(solve_mg(1.0, 4));
  EXPECT_EQ(work_mgi.nlevels, 4);
  for (int l = 1; l <= 4; ++l) {
    EXPECT_EQ(work_mgi.nx_l(l), 128 >> (l - 1));
    EXPECT_EQ(work_mgi.nxa_l(l), 74 >> (l - 1));
  }
  double err = 0;
  for (int j = -5; j <= 70; ++j)
    for (int i = 0; i <= 75; ++i) err = std::max(err, std::abs(k2.PHI(i, j) - direct(i, j + 5)));
  EXPECT_LT(err, 1e-5);
  EXPECT_EQ(k2.PHI(32, 22), 100.0);  // held electrode untouched
  EXPECT_EQ(work_mgi.nsolves, 1);
  EXPECT_EQ(work_mgi.nsolves_tune, 1);
  EXPECT_GT(work_mgi.ncycles_sum, 0);
}

TEST(MgSolve, SameAnswerWithOneAndEightThreads) {
  // Every level pass shared among the threads, the coarsest ones included.
  const int saved = omp_get_max_threads(), min_points = mg_parallel_min_points;
  mg_parallel_min_points = 0;
  std::vector<double> result[2];
  int k = 0;
  for (int threads : {1, 8}) {
    omp_set_num_threads(threads);
    PoissonProblem pb(45, 37, true);
    ASSERT_TRUE(solve_with(pb, 1.3, 1e-6));
    result[k++].assign(pb.phi.data(), pb.phi.data() + pb.phi.size());
  }
  omp_set_num_threads(saved);
  mg_parallel_min_points = min_points;
  ASSERT_EQ(result[0].size(), result[1].size());
  for (std::size_t i = 0; i < result[0].size(); ++i) ASSERT_EQ(result[0][i], result[1][i]) << "word " << i;
}

// Kept levels: into the drivers' own storage, a solve of the operator of
// the last load keeps that load's levels and loads only its source and
// field; it gives, to the last bit, what a fresh load of the same problem
// gives (here: the same problem in storage of the test's own, which is
// always loaded afresh), and the cycles a run's solve makes from the last
// step's potential are the same. A changed coefficient, starting factor or
// hold map loads afresh.
TEST(MgSolve, KeptLevelsSolveAsAFreshLoad) {
  std::span<double> kept_store = work_mgr8.store9.flat();
  const auto solve = [](PoissonProblem& pb, std::span<double> st, double tol = 1e-10, double omega_start = 1.0) {
    work_mgi.nsolves_tune = 0;
    work_mgi.ncycles_sum = 0;
    work_mgr8.omega_new = 1.25;
    const bool ok = solve_mg_region(omega_start, 4, pb.problem(tol), st);
    return ok ? work_mgi.ncycles_sum : -1;
  };
  test::reset_mg_counters();
  work_mg_kept.valid = 0;
  PoissonProblem kept(75, 65, true);
  ASSERT_GT(solve(kept, kept_store), 0);
  const FDynArray<double, 2> solved = kept.phi;
  // From the solution disturbed by one per mille, as a run's next solve
  // starts, three times over: each keeps the levels.
  for (int rep = 1; rep <= 3; ++rep) {
    PoissonProblem fresh(75, 65, true);
    for (int j = 1; j <= kept.m; ++j)
      for (int i = 1; i <= kept.n; ++i)
        kept.phi(i, j) = fresh.phi(i, j) = solved(i, j) * (1.0 + 1e-3 * std::sin(0.37 * i + 0.11 * j * rep));
    if (rep == 3) {  // another source too
      for (int j = 1; j <= kept.m; ++j)
        for (int i = 1; i <= kept.n; ++i) kept.src(i, j) = fresh.src(i, j) *= -0.5 + 0.01 * i;
    }
    const long loads = work_mg_kept.kept_loads;
    const int kept_cycles = solve(kept, kept_store, 1e-6);
    EXPECT_EQ(work_mg_kept.kept_loads, loads + 1);
    auto st = fresh.storage();
    EXPECT_EQ(kept_cycles, solve(fresh, st, 1e-6)) << rep;
    for (int j = 0; j <= fresh.m + 1; ++j)
      for (int i = 0; i <= fresh.n + 1; ++i) ASSERT_EQ(kept.phi(i, j), fresh.phi(i, j)) << rep << ": " << i << " " << j;
  }
  ASSERT_GT(solve(kept, kept_store), 0);
  EXPECT_LT(kept.max_error(kept.direct()), 1e-8);

  // Any change of the operator: a fresh load, and the answer of the new
  // operator.
  const auto changed = [&](auto&& change) {
    change();
    const long before = work_mg_kept.kept_loads;
    EXPECT_GT(solve(kept, kept_store), 0);
    EXPECT_EQ(work_mg_kept.kept_loads, before);
    EXPECT_LT(kept.max_error(kept.direct()), 1e-8);
  };
  changed([&] { kept.coef[5](7, 9) *= 1.0 + 1e-12; });
  changed([&] { kept.sten(3, 4) = 0; });
  // Another starting factor (the coefficients then stand for another
  // equation): a fresh load too.
  const long before = work_mg_kept.kept_loads;
  work_mgr8.omega_new = 1.25;
  (void)mg_load_problem(0.9, 4, kept.problem(1e-10), kept_store);
  EXPECT_EQ(work_mg_kept.kept_loads, before);
}

TEST(MgSolve, SolveNeedingNoTuningKeepsCountersAndFactor) {
  PoissonProblem pb(30, 20, true);
  test::reset_mg_counters();
  work_mgi.nsolves_tune = 998;
  work_mgr8.omega_new = 1.25;
  auto st = pb.storage();
  ASSERT_TRUE(solve_mg_region(1.0, 4, pb.problem(1e-6), st));
  ASSERT_TRUE(solve_mg_region(1.0, 4, pb.problem(1e-6), st));
  EXPECT_EQ(work_mgi.nsolves_tune, 1000);  // the next solve tunes
  EXPECT_EQ(work_mgi.nsolves, 2);
  EXPECT_EQ(work_mgr8.omega_new, 1.25);
  for (int l = 0; l <= MG_MAXLEVELS; ++l) ASSERT_EQ(work_mgr8.omega(l), 1.25);
}

TEST(MgSolve, RejectsNonPositiveStartingFactor) {
  PoissonProblem pb(8, 8, true);
  auto st = pb.storage();
  EXPECT_THROW((void)solve_mg_region(0.0, 4, pb.problem(1e-6), st), RunStop);
}

TEST(MgSolve, RegionOutsideTheArraysStops) {
  PoissonProblem pb(8, 8, true);
  auto st = pb.storage();
  auto p = pb.problem(1e-6);
  p.i2 = 12;  // beyond the arrays' upper bound 9
  work_mgi.nsolves_tune = 0;
  work_mgr8.omega_new = 1.0;
  EXPECT_THROW((void)solve_mg_region(1.0, 4, p, st), RunStop);
}

}  // namespace
}  // namespace duvo
