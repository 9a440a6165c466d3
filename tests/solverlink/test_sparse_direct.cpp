// The direct solver: accuracy on a convection-diffusion system and on a
// system that needs pivoting, against the residual and an independent LU;
// reuse of each system's analysis across calls and systems; CGS and GMRES
// on kept factors; the modes that do nothing; bad input and singular matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "binding_test_util.h"
#include "solver_systems.h"
#include "solverlink/sparse_direct.h"
#include "sparse_oracle.h"
#include "sparse_solver.h"

namespace duvo {
namespace {

using test::TriadSystem;

struct Solve {
  std::vector<double> x;
  int ierr = 12345;
  std::array<int, 64> iparm{};
  std::string terminal;
};

Solve direct(const TriadSystem& s, int mode, int ipcgs = 0, std::array<int, 64> iparm = {},
             std::vector<double> x0 = {}) {
  Solve r;
  r.x = x0.empty() ? std::vector<double>(static_cast<std::size_t>(s.n), 0.0) : x0;
  r.iparm = iparm;
  testing::internal::CaptureStdout();
  sparse_direct(s.n, s.b, r.x, s.nelt(), s.ia, s.ja, s.a, mode, r.ierr, r.iparm, ipcgs);
  r.terminal = testing::internal::GetCapturedStdout();
  return r;
}

// |b - A x|_inf / (|A|_inf |x|_inf + |b|_inf) straight from the triads: the
// normwise backward error a solve on kept factors must reach.
double backward_error(const TriadSystem& s, const std::vector<double>& x) {
  const auto n = static_cast<std::size_t>(s.n);
  std::vector<double> r(s.b.begin(), s.b.begin() + static_cast<std::ptrdiff_t>(n)), row(n, 0.0);
  for (std::size_t k = 0; k < s.a.size(); ++k) {
    const auto i = static_cast<std::size_t>(s.ia[k] - 1);
    r[i] -= s.a[k] * x[static_cast<std::size_t>(s.ja[k] - 1)];
    row[i] += std::abs(s.a[k]);
  }
  double rmax = 0, amax = 0, xmax = 0, bmax = 0;
  for (std::size_t i = 0; i < n; ++i) {
    rmax = std::max(rmax, std::abs(r[i]));
    amax = std::max(amax, row[i]);
    xmax = std::max(xmax, std::abs(x[i]));
    bmax = std::max(bmax, std::abs(s.b[i]));
  }
  return rmax / (amax * xmax + bmax);
}

using DirectSolver = test::BindingTest;
using test::SystemCase;

class DirectAccuracy : public DirectSolver, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(DirectAccuracy, ResidualAndIndependentLuAgree) {
  const TriadSystem s = GetParam().make();
  const Solve r = direct(s, 0);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.terminal, "");
  EXPECT_LT(test::relative_residual(s, r.x), 1e-12);
  const std::vector<double> reference = test::direct_solve(s);
  ASSERT_FALSE(reference.empty());
  EXPECT_LT(test::relative_difference(r.x, reference), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, DirectAccuracy,
    ::testing::Values(SystemCase{"ConvectionDiffusion", [] { return test::convection_diffusion(40, 30, 5.0); }},
                      SystemCase{"ConvectionDiffusionScrambled",
                                 [] { return test::scrambled(test::convection_diffusion(40, 30, 5.0)); }},
                      SystemCase{"ZeroDiagonalFirst", [] { return test::constrained(20, 16, true); }},
                      SystemCase{"ZeroDiagonalScrambled",
                                 [] { return test::scrambled(test::constrained(20, 16, true), 11); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectSolver, ModeOneRefactorsOnTheKeptAnalysis) {
  const TriadSystem s0 = test::convection_diffusion(30, 30, 5.0);
  const TriadSystem s1 = test::convection_diffusion(30, 30, 5.0, 0.2);
  ASSERT_EQ(direct(s0, 0).ierr, 0);
  const DirectSolverCounts before = direct_solver_counts();
  const Solve r = direct(s1, 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_LT(test::relative_residual(s1, r.x), 1e-12);
  const DirectSolverCounts after = direct_solver_counts();
  EXPECT_EQ(after.analyses, before.analyses);
  EXPECT_EQ(after.refactorisations, before.refactorisations + 1);
  EXPECT_EQ(after.factorisations, before.factorisations);
}

// A step whose matrix is the one factored last (a new right-hand side
// only) solves on the kept factors; changed values refactor again.
TEST_F(DirectSolver, UnchangedValuesSolveOnTheKeptFactors) {
  TriadSystem s = test::convection_diffusion(30, 30, 5.0);
  ASSERT_EQ(direct(s, 0).ierr, 0);
  const DirectSolverCounts before = direct_solver_counts();
  for (double& v : s.b) v = -2.0 * v + 1.0;
  const Solve r = direct(s, 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_LT(test::relative_residual(s, r.x), 1e-12);
  const std::vector<double> reference = test::direct_solve(s);
  EXPECT_LT(test::relative_difference(r.x, reference), 1e-9);
  DirectSolverCounts after = direct_solver_counts();
  EXPECT_EQ(after.kept_solves, before.kept_solves + 1);
  EXPECT_EQ(after.refactorisations + after.factorisations, before.refactorisations + before.factorisations);
  const TriadSystem changed = test::convection_diffusion(30, 30, 5.0, 0.2);
  const Solve c = direct(changed, 1);
  ASSERT_EQ(c.ierr, 0);
  EXPECT_LT(test::relative_residual(changed, c.x), 1e-12);
  after = direct_solver_counts();
  EXPECT_EQ(after.kept_solves, before.kept_solves + 1);
  EXPECT_EQ(after.refactorisations, before.refactorisations + 1);
}

TEST_F(DirectSolver, NewPatternInModeOneIsAnalysed) {
  ASSERT_EQ(direct(test::convection_diffusion(30, 30, 5.0), 0).ierr, 0);
  const TriadSystem other = test::convection_diffusion(31, 30, 5.0);
  const long analyses = direct_solver_counts().analyses;
  const Solve r = direct(other, 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_LT(test::relative_residual(other, r.x), 1e-12);
  EXPECT_EQ(direct_solver_counts().analyses, analyses + 1);
  // Same order and entry count, other positions: still a new pattern.
  TriadSystem moved = test::convection_diffusion(30, 30, 5.0);
  std::swap(moved.ja[1], moved.ja[2]);
  std::swap(moved.a[1], moved.a[2]);
  const Solve m = direct(moved, 1);
  ASSERT_EQ(m.ierr, 0);
  EXPECT_LT(test::relative_residual(moved, m.x), 1e-12);
  EXPECT_EQ(direct_solver_counts().analyses, analyses + 2);
}

// The callers solve several systems each step, each starting with mode 0
// and going on with mode 1: every system keeps its own analysis, so a later
// mode 1 of the first system is neither re-analysed nor solved with the
// second system's factors.
TEST_F(DirectSolver, EachSystemKeepsItsOwnAnalysis) {
  const TriadSystem a0 = test::convection_diffusion(30, 20, 5.0);
  const TriadSystem b0 = test::constrained(20, 16, true);
  ASSERT_EQ(direct(a0, 0).ierr, 0);
  ASSERT_EQ(direct(b0, 0).ierr, 0);
  const long analyses = direct_solver_counts().analyses;
  const TriadSystem a1 = test::convection_diffusion(30, 20, 5.0, 0.1);
  const Solve ra = direct(a1, 1);
  const Solve rb = direct(b0, 1);
  ASSERT_EQ(ra.ierr, 0);
  ASSERT_EQ(rb.ierr, 0);
  EXPECT_LT(test::relative_residual(a1, ra.x), 1e-12);
  EXPECT_LT(test::relative_residual(b0, rb.x), 1e-12);
  EXPECT_EQ(direct_solver_counts().analyses, analyses);
  EXPECT_EQ(direct_solver_counts().kept_systems, 2);
}

TEST_F(DirectSolver, CgsOnKeptFactorsAfterASmallChange) {
  const TriadSystem s0 = test::convection_diffusion(40, 40, 5.0);
  const TriadSystem s1 = test::convection_diffusion(40, 40, 5.0, 0.01);
  ASSERT_EQ(direct(s0, 0, 61).ierr, 0);
  const DirectSolverCounts before = direct_solver_counts();
  const Solve r = direct(s1, 1, 61);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.iparm[3], 61);
  EXPECT_GE(r.iparm[19], 1);
  EXPECT_LE(r.iparm[19], 5) << "CGS iterations";
  EXPECT_LT(test::relative_residual(s1, r.x), 1e-6);
  const DirectSolverCounts after = direct_solver_counts();
  EXPECT_EQ(after.cgs_solves, before.cgs_solves + 1);
  EXPECT_EQ(after.refactorisations + after.factorisations, before.refactorisations + before.factorisations);
}

TEST_F(DirectSolver, CgsThatFailsFallsBackToRefactoring) {
  // Values far from those factored: the old factors are a poor
  // preconditioner and CGS cannot reach 1e-12 in its iterations.
  const TriadSystem s0 = test::convection_diffusion(30, 30, 0.0);
  const TriadSystem s1 = test::convection_diffusion(30, 30, 40.0);
  ASSERT_EQ(direct(s0, 0).ierr, 0);
  const DirectSolverCounts before = direct_solver_counts();
  const Solve r = direct(s1, 1, 121);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_LT(test::relative_residual(s1, r.x), 1e-12);
  const DirectSolverCounts after = direct_solver_counts();
  EXPECT_EQ(after.cgs_failures, before.cgs_failures + 1);
  EXPECT_EQ(after.cgs_solves, before.cgs_solves);
  EXPECT_GT(after.refactorisations + after.factorisations, before.refactorisations + before.factorisations);
}

// Mode 3: the next step's values, 1 % apart, are solved by GMRES on the
// kept factors without refactoring, to the backward error it must reach
// (and so near an independent LU's solution).
TEST_F(DirectSolver, KeptFactorsSolveASmallChangeToTheirBackwardError) {
  const TriadSystem s0 = test::convection_diffusion(40, 40, 5.0);
  const TriadSystem s1 = test::convection_diffusion(40, 40, 5.0, 0.01);
  ASSERT_EQ(direct(s0, 0).ierr, 0);
  const DirectSolverCounts before = direct_solver_counts();
  const Solve r = direct(s1, kDirectKeptFactors);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.terminal, "");
  EXPECT_GE(r.iparm[19], 1) << "GMRES iterations";
  EXPECT_LE(backward_error(s1, r.x), kDirectKeptBackwardError);
  const std::vector<double> reference = test::direct_solve(s1);
  ASSERT_FALSE(reference.empty());
  EXPECT_LT(test::relative_difference(r.x, reference), 1e-8);
  const DirectSolverCounts after = direct_solver_counts();
  EXPECT_EQ(after.gmres_solves, before.gmres_solves + 1);
  EXPECT_EQ(after.gmres_iterations, before.gmres_iterations + r.iparm[19]);
  EXPECT_EQ(after.refactorisations + after.factorisations, before.refactorisations + before.factorisations);
  EXPECT_EQ(after.analyses, before.analyses);
}

// Mode 3 starts from the x given, the step before's solution: the answer is
// the same as from no guess (near an independent LU's) in no more
// iterations, and the solution itself as the guess needs no GMRES iteration;
// a guess that is not finite counts as none.
TEST_F(DirectSolver, KeptFactorsStartFromTheGivenSolution) {
  const TriadSystem s0 = test::convection_diffusion(40, 40, 5.0);
  const TriadSystem s1 = test::convection_diffusion(40, 40, 5.0, 0.01);
  const std::vector<double> reference = test::direct_solve(s1);
  ASSERT_FALSE(reference.empty());
  const std::vector<double> before = test::direct_solve(s0);
  const std::vector<double> nan(static_cast<std::size_t>(s1.n), std::numeric_limits<double>::quiet_NaN());
  int from_zero = 0;
  for (const auto& guess : {std::vector<double>{}, before, nan, reference}) {
    reset_all_state();
    ASSERT_EQ(direct(s0, 0).ierr, 0);
    const Solve r = direct(s1, kDirectKeptFactors, 0, {}, guess);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(direct_solver_counts().gmres_solves, 1);
    EXPECT_LE(backward_error(s1, r.x), kDirectKeptBackwardError);
    EXPECT_LT(test::relative_difference(r.x, reference), 1e-8);
    if (guess.empty()) from_zero = r.iparm[19];
    EXPECT_LE(r.iparm[19], from_zero) << "GMRES iterations";
    if (guess == reference) {
      EXPECT_EQ(r.iparm[19], 0) << "GMRES iterations from the solution";
    }
  }
}

// Values far from the factored ones: GMRES cannot reach the accuracy in its
// iterations, and the step refactors. Over a run of steps whose values
// drift away from the factored ones, the kept factors are refreshed before
// GMRES grows dearer than a refactorisation; every step reaches the
// backward error, near the solution of an independent LU.
TEST_F(DirectSolver, KeptFactorsGiveWayToRefactoring) {
  const TriadSystem s0 = test::convection_diffusion(30, 30, 0.0);
  const TriadSystem far = test::convection_diffusion(30, 30, 40.0);
  ASSERT_EQ(direct(s0, 0).ierr, 0);
  DirectSolverCounts before = direct_solver_counts();
  const Solve r = direct(far, kDirectKeptFactors);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_LT(test::relative_residual(far, r.x), 1e-12);
  DirectSolverCounts after = direct_solver_counts();
  EXPECT_EQ(after.gmres_failures, before.gmres_failures + 1);
  EXPECT_GT(after.refactorisations + after.factorisations, before.refactorisations + before.factorisations);

  ASSERT_EQ(direct(test::convection_diffusion(30, 30, 5.0), 0).ierr, 0);
  before = direct_solver_counts();
  for (int step = 1; step <= 40; ++step) {
    const TriadSystem s = test::convection_diffusion(30, 30, 5.0, 0.01 * step);
    const Solve d = direct(s, kDirectKeptFactors);
    ASSERT_EQ(d.ierr, 0) << step;
    ASSERT_LE(backward_error(s, d.x), kDirectKeptBackwardError) << step;
    ASSERT_LT(test::relative_difference(d.x, test::direct_solve(s)), 1e-7) << step;
  }
  after = direct_solver_counts();
  EXPECT_GT(after.gmres_solves, before.gmres_solves);
  EXPECT_GT(after.refactorisations, before.refactorisations);
  EXPECT_EQ(after.gmres_failures, before.gmres_failures) << "refreshed before GMRES failed";
}

// Mode 3 over steps whose values and solution drift steadily: GMRES takes
// the updates of the two steps before as its first directions, and the
// steps need fewer solves with the kept factors than GMRES iterations (a
// direction that stands in for a solve costs a matrix product). Every step
// reaches the backward error near an independent LU's solution; a step that
// does not move leaves no update for the step after it.
TEST_F(DirectSolver, KeptStepsTakeTheUpdatesOfTheStepsBefore) {
  ASSERT_EQ(direct(test::convection_diffusion(30, 30, 5.0), 0).ierr, 0);
  std::vector<double> x = test::direct_solve(test::convection_diffusion(30, 30, 5.0));
  const DirectSolverCounts before = direct_solver_counts();
  long first_iterations = 0;
  for (int step = 1; step <= 12; ++step) {
    const TriadSystem s = test::convection_diffusion(30, 30, 5.0, 0.002 * step);
    const Solve r = direct(s, kDirectKeptFactors, 0, {}, x);
    ASSERT_EQ(r.ierr, 0) << step;
    ASSERT_LE(backward_error(s, r.x), kDirectKeptBackwardError) << step;
    ASSERT_LT(test::relative_difference(r.x, test::direct_solve(s)), 1e-7) << step;
    if (step == 1) first_iterations = r.iparm[19];
    x = r.x;
  }
  const DirectSolverCounts after = direct_solver_counts();
  const long iterations = after.gmres_iterations - before.gmres_iterations;
  const long given = after.gmres_given_directions - before.gmres_given_directions;
  const long solves = iterations - given;
  const long kept = after.gmres_solves - before.gmres_solves;
  EXPECT_EQ(after.gmres_failures, before.gmres_failures);
  EXPECT_GE(given, kept) << "a direction a kept step";
  // Without the directions these steps take 45 solves (4 a step).
  EXPECT_LE(solves, 3 * kept) << iterations << " iterations, " << given << " directions";
  EXPECT_GE(first_iterations, 1);

  // A step that does not move leaves no update: the factored values again,
  // solved on their exact factors, give the same answer.
  const TriadSystem base = test::convection_diffusion(30, 30, 5.0, 0.002 * 13);
  const Solve fresh = direct(base, 0, 0, {}, x);
  ASSERT_EQ(fresh.ierr, 0);
  const Solve same = direct(base, kDirectKeptFactors, 0, {}, fresh.x);
  ASSERT_EQ(same.ierr, 0);
  ASSERT_EQ(same.x, fresh.x);
  const DirectSolverCounts still = direct_solver_counts();
  const TriadSystem next = test::convection_diffusion(30, 30, 5.0, 0.002 * 14);
  const Solve r = direct(next, kDirectKeptFactors, 0, {}, same.x);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_LE(backward_error(next, r.x), kDirectKeptBackwardError);
  EXPECT_EQ(direct_solver_counts().gmres_solves, still.gmres_solves + 1);
  EXPECT_EQ(direct_solver_counts().gmres_given_directions, still.gmres_given_directions) << "no update left to give";
}

// Factors that are a poor preconditioner from their first kept step on
// (values 5 % away, every step alike): once those steps have cost a
// factorisation more than steps on fresh factors would, the next step
// refactors, and the steps after it solve on exact factors.
TEST_F(DirectSolver, FactorsPoorFromTheirFirstStepAreRefreshed) {
  ASSERT_EQ(direct(test::convection_diffusion(30, 30, 5.0), 0).ierr, 0);
  const TriadSystem s = test::convection_diffusion(30, 30, 5.0, 0.05);
  const std::vector<double> reference = test::direct_solve(s);
  const DirectSolverCounts before = direct_solver_counts();
  const Solve first = direct(s, kDirectKeptFactors);
  ASSERT_EQ(first.ierr, 0);
  ASSERT_GE(first.iparm[19], 5) << "not a poor preconditioner";
  for (int step = 2; step <= 30; ++step) {
    const Solve r = direct(s, kDirectKeptFactors);
    ASSERT_EQ(r.ierr, 0) << step;
    ASSERT_LE(backward_error(s, r.x), kDirectKeptBackwardError) << step;
    ASSERT_LT(test::relative_difference(r.x, reference), 1e-8) << step;
  }
  const DirectSolverCounts after = direct_solver_counts();
  EXPECT_EQ(after.refactorisations, before.refactorisations + 1);
  EXPECT_EQ(after.gmres_failures, before.gmres_failures);
  EXPECT_GE(after.kept_solves - before.kept_solves, 20);
}

TEST_F(DirectSolver, ModeTwoRefactorsWithoutCgsAndKeepsTheControls) {
  const TriadSystem s0 = test::convection_diffusion(20, 20, 5.0);
  const TriadSystem s1 = test::convection_diffusion(20, 20, 5.0, 0.01);
  ASSERT_EQ(direct(s0, 0).ierr, 0);
  std::array<int, 64> iparm{};
  iparm[50] = 7;
  const long cgs = direct_solver_counts().cgs_solves;
  const Solve r2 = direct(s1, 2, 61, iparm);
  ASSERT_EQ(r2.ierr, 0);
  EXPECT_LT(test::relative_residual(s1, r2.x), 1e-12);
  EXPECT_EQ(direct_solver_counts().cgs_solves, cgs);
  EXPECT_EQ(r2.iparm[50], 7);
  EXPECT_EQ(r2.iparm[3], 0);
  EXPECT_EQ(direct(s1, 1, 0, iparm).iparm[50], 0) << "mode 1 clears the control array";
}

TEST_F(DirectSolver, NegativeModesLeaveIerrAlone) {
  const TriadSystem s = test::convection_diffusion(10, 10, 1.0);
  ASSERT_EQ(direct(s, 0).ierr, 0);
  const DirectSolverCounts before = direct_solver_counts();
  std::array<int, 64> iparm{};
  iparm[0] = 99;
  const Solve r = direct(s, -2, 0, iparm);
  EXPECT_EQ(r.ierr, 12345);
  EXPECT_EQ(r.iparm[0], 99);
  EXPECT_EQ(r.x, std::vector<double>(100, 0.0));
  EXPECT_EQ(direct_solver_counts().kept_systems, before.kept_systems);
  EXPECT_EQ(direct_solver_counts().analyses, before.analyses);
  const Solve release = direct(s, -1);
  EXPECT_EQ(release.ierr, 12345);
  EXPECT_EQ(direct_solver_counts().kept_systems, 0);
  // After a release, mode 1 analyses again.
  const Solve again = direct(s, 1);
  EXPECT_EQ(again.ierr, 0);
  EXPECT_EQ(direct_solver_counts().analyses, before.analyses + 1);
}

// Bad input gets code -1, a notice on the terminal and no crash; a singular
// matrix -4. The notice names the phase the call had reached.
struct BadCase {
  const char* name;
  std::function<void(TriadSystem&, int&, int&)> spoil;  // system, n, nelt
  int ierr;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DirectBadInput : public DirectSolver, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DirectBadInput, CodeAndNotice) {
  TriadSystem s = test::convection_diffusion(6, 5, 1.0);
  int n = s.n, nelt = s.nelt();
  GetParam().spoil(s, n, nelt);
  std::vector<double> x(static_cast<std::size_t>(s.n), 0.0);
  std::array<int, 64> iparm{};
  int ierr = 0;
  testing::internal::CaptureStdout();
  sparse_direct(n, s.b, x, nelt, s.ia, s.ja, s.a, 0, ierr, iparm, 0);
  const std::string terminal = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ierr, GetParam().ierr);
  const std::string phase = GetParam().ierr == -4 ? "22" : "11";
  char code[8];
  std::snprintf(code, sizeof code, "%5d", GetParam().ierr);
  EXPECT_EQ(terminal, std::string("\n     Direct sparse solver returned error ") + code + "\n      from phase " + phase +
                          "\n");
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectBadInput,
    ::testing::Values(BadCase{"OrderZero", [](TriadSystem&, int& n, int&) { n = 0; }, -1},
                      BadCase{"NoEntries", [](TriadSystem&, int&, int& nelt) { nelt = 0; }, -1},
                      BadCase{"NegativeEntryCount", [](TriadSystem&, int&, int& nelt) { nelt = -3; }, -1},
                      BadCase{"RowZero", [](TriadSystem& s, int&, int&) { s.ia[4] = 0; }, -1},
                      BadCase{"ColumnBeyondN", [](TriadSystem& s, int&, int&) { s.ja[7] = s.n + 1; }, -1},
                      BadCase{"NaNInMatrix", [](TriadSystem& s, int&, int&) { s.a[3] = kNaN; }, -1},
                      BadCase{"InfinityInRightHandSide",
                              [](TriadSystem& s, int&, int&) { s.b[2] = std::numeric_limits<double>::infinity(); },
                              -1},
                      BadCase{"ZeroRow",
                              [](TriadSystem& s, int&, int&) {
                                for (std::size_t e = 0; e < s.a.size(); ++e)
                                  if (s.ia[e] == 5) s.a[e] = 0.0;
                              },
                              -4},
                      BadCase{"SingularTwoByTwo",
                              [](TriadSystem& s, int& n, int& nelt) {
                                s = TriadSystem{};
                                s.n = n = 2;
                                s.add(1, 1, 1.0);
                                s.add(1, 2, 2.0);
                                s.add(2, 1, 2.0);
                                s.add(2, 2, 4.0);
                                s.b = {1.0, 2.0};
                                nelt = 4;
                              },
                              -4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duvo
