// Nonlinear-system solver (Brown's method).
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "dsos/dsos.h"
#include "dsos_test_util.h"

namespace duvo {
namespace {

class Dsos : public test::XerTest {};

struct Outcome {
  std::vector<double> x;
  int iflag = 0;
  double rnorm = 0;
  int iters = 0;
  int calls = 0;
};

// Calls dsos with work arrays of exactly the minimum lengths.
Outcome run(const std::function<double(std::span<const double>, int)>& f, std::vector<double> x0, double rtolx,
        double atolx, double tolf, int iflag_in = 0, int iw1 = 0, int iw2 = 0) {
  Outcome r;
  r.x = std::move(x0);
  const int n = static_cast<int>(r.x.size());
  const int lrw = 1 + 6 * n + n * (n + 1) / 2, liw = 3 + n;
  std::vector<double> rw(static_cast<std::size_t>(lrw), -7.0);
  std::vector<int> iw(static_cast<std::size_t>(liw), 0);
  iw[0] = iw1;
  iw[1] = iw2;
  r.iflag = iflag_in;
  const DsosFunction counted = [&](std::span<const double> x, int k) {
    ++r.calls;
    EXPECT_EQ(x.size(), static_cast<std::size_t>(n));
    EXPECT_GE(k, 1);
    EXPECT_LE(k, n);
    return f(x, k);
  };
  dsos(counted, n, r.x, rtolx, atolx, tolf, r.iflag, rw, lrw, iw, liw);
  r.rnorm = rw[0];
  r.iters = iw[2];
  return r;
}

bool success(int iflag) { return iflag >= 1 && iflag <= 3; }

TEST_F(Dsos, CircleLineIntersection) {
  // x^2 + y^2 = 4 and y = x: roots (sqrt 2, sqrt 2) and its negative.
  const auto f = [](std::span<const double> v, int k) {
    return k == 1 ? v[0] * v[0] + v[1] * v[1] - 4.0 : v[1] - v[0];
  };
  Outcome r = run(f, {1.0, 0.5}, 1e-10, 1e-12, 1e-12);
  ASSERT_TRUE(success(r.iflag)) << r.iflag;
  EXPECT_NEAR(r.x[0], std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.x[1], std::sqrt(2.0), 1e-9);
  EXPECT_LE(r.rnorm, 1e-9);
  EXPECT_GE(r.iters, 2);
  EXPECT_LE(r.iters, 50);
  Outcome s = run(f, {-2.0, -0.3}, 1e-10, 1e-12, 1e-12);
  ASSERT_TRUE(success(s.iflag));
  EXPECT_NEAR(s.x[0], -std::sqrt(2.0), 1e-9);
}

TEST_F(Dsos, TwoByTwoWithExactRoot) {
  // x^2 y = 2 and x + y^3 = 9 meet at (1, 2).
  const auto f = [](std::span<const double> v, int k) {
    return k == 1 ? v[0] * v[0] * v[1] - 2.0 : v[0] + v[1] * v[1] * v[1] - 9.0;
  };
  Outcome r = run(f, {1.3, 1.7}, 1e-12, 0.0, 0.0);
  ASSERT_TRUE(success(r.iflag)) << r.iflag;
  EXPECT_NEAR(r.x[0], 1.0, 1e-10);
  EXPECT_NEAR(r.x[1], 2.0, 1e-10);

  // Started exactly at the root with TOLF = 0: status 3 after one iteration,
  // the variables unchanged.
  Outcome e = run(f, {1.0, 2.0}, 1e-8, 0.0, 0.0);
  EXPECT_EQ(e.iflag, 3);
  EXPECT_EQ(e.iters, 1);
  EXPECT_EQ(e.x, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(e.rnorm, 0.0);
  // One iteration with a fresh linearisation costs N + N(N+1)/2 calls.
  EXPECT_EQ(e.calls, 2 + 3);
}

TEST_F(Dsos, TenByTenBrownAlmostLinear) {
  // Brown's almost-linear function: x_k + sum(x) - (n+1) for k < n and
  // prod(x) - 1; (1, ..., 1) is a root.
  const int n = 10;
  const auto f = [&](std::span<const double> v, int k) {
    if (k < n) return v[static_cast<std::size_t>(k - 1)] + std::accumulate(v.begin(), v.end(), 0.0) - (n + 1);
    return std::accumulate(v.begin(), v.end(), 1.0, std::multiplies<>()) - 1.0;
  };
  Outcome r = run(f, std::vector<double>(n, 0.9), 1e-10, 1e-12, 1e-12);
  ASSERT_TRUE(success(r.iflag)) << r.iflag;
  for (double v : r.x) EXPECT_NEAR(v, 1.0, 1e-8);
  // A tenfold coupled system: tridiagonal Broyden, checked by its residual.
  const auto g = [&](std::span<const double> v, int k) {
    const auto i = static_cast<std::size_t>(k - 1);
    const double left = k > 1 ? v[i - 1] : 0.0, right = k < n ? v[i + 1] : 0.0;
    return (3.0 - 2.0 * v[i]) * v[i] - left - 2.0 * right + 1.0;
  };
  Outcome b = run(g, std::vector<double>(n, -1.0), 1e-12, 0.0, 1e-12);
  ASSERT_TRUE(success(b.iflag)) << b.iflag;
  for (int k = 1; k <= n; ++k) EXPECT_NEAR(g(b.x, k), 0.0, 1e-10);
}

TEST_F(Dsos, OneEquationAtMinimumWorkLengths) {
  // N = 1: LRW = 8, LIW = 4; a difference-quotient Newton iteration.
  Outcome r = run([](std::span<const double> v, int) { return v[0] * v[0] - 2.0; }, {1.0}, 1e-12, 0.0, 0.0);
  ASSERT_TRUE(success(r.iflag));
  EXPECT_NEAR(r.x[0], std::sqrt(2.0), 1e-12);
}

TEST_F(Dsos, FlatEquationEndsWithStatus8AndTheInitialGuess) {
  // The first equation never changes: the step factors grow by 100 per
  // restart; the ninth enlargement would pass 1e10.
  int first_calls = 0;
  Outcome r = run(
      [&](std::span<const double> v, int k) {
        if (k == 1) ++first_calls;
        return k == 1 ? 1.0 : v[1] - 3.0;
      },
      {0.5, 0.25}, 1e-8, 0.0, 0.0);
  EXPECT_EQ(r.iflag, 8);
  EXPECT_EQ(r.x, (std::vector<double>{0.5, 0.25}));
  EXPECT_EQ(r.iters, 1);
  EXPECT_EQ(r.rnorm, 1.0);
  EXPECT_EQ(first_calls, 9 * 3);  // nine sweeps of one value and two derivatives
}

TEST_F(Dsos, NoRootIsAFailureNeverASuccess) {
  // x^2 + 1 = 0 has no real root.
  Outcome r = run([](std::span<const double> v, int) { return v[0] * v[0] + 1.0; }, {0.7}, 1e-10, 0.0, 1e-10);
  EXPECT_FALSE(success(r.iflag)) << r.iflag;
  EXPECT_GE(r.iflag, 4);
  EXPECT_LE(r.iflag, 8);
  EXPECT_GE(r.rnorm, 1.0);
  // The iteration limit of the optional inputs bounds the work.
  Outcome s = run([](std::span<const double> v, int) { return v[0] * v[0] + 1.0; }, {0.7}, 1e-10, 0.0, 1e-10, -1, 0, 3);
  EXPECT_FALSE(success(s.iflag));
  EXPECT_LE(s.iters, 3);
}

TEST_F(Dsos, DivergingAndSaturatingIterations) {
  // Newton on the cube root doubles the distance each step: status 7 after
  // five growing iterations, with the latest iterate.
  Outcome d = run([](std::span<const double> v, int) { return std::cbrt(v[0]); }, {0.5}, 1e-10, 0.0, 0.0);
  EXPECT_EQ(d.iflag, 7);
  EXPECT_LT(d.iters, 50);
  EXPECT_GT(std::fabs(d.x[0]), 1e6);
  // The arc tangent from 3 overshoots until its slope vanishes: status 8.
  Outcome a = run([](std::span<const double> v, int) { return std::atan(v[0]); }, {3.0}, 1e-10, 0.0, 0.0);
  EXPECT_EQ(a.iflag, 8);
}

TEST_F(Dsos, ResidualOutsideItsDomainIsADivergence) {
  // Defined below 1 only: the first step lands at 2, where the residual is
  // not a number. Never a success; the variables keep the best iterate.
  Outcome r = run([](std::span<const double> v, int) { return v[0] < 1.0 ? v[0] - 2.0 : std::nan(""); }, {0.0}, 1e-10,
                  0.0, 1e-6);
  EXPECT_EQ(r.iflag, 7);
  EXPECT_EQ(r.x[0], 0.0);
  EXPECT_EQ(r.iters, 2);
  EXPECT_EQ(r.rnorm, 2.0);
}

TEST_F(Dsos, SingularJacobianIsReported) {
  // Both equations depend on x + y only: the second row has no derivative
  // left after the first eliminated x + y.
  Outcome r = run([](std::span<const double> v, int k) { return k == 1 ? v[0] + v[1] - 1.0 : 2.0 * (v[0] + v[1]) - 5.0; },
              {0.1, 0.2}, 1e-10, 0.0, 1e-10);
  EXPECT_FALSE(success(r.iflag)) << r.iflag;
}

TEST_F(Dsos, InputChecksUnderALenientFlag) {
  lenient();
  const DsosFunction f = [](std::span<const double> v, int) { return v[0]; };
  std::vector<double> x{0.3, 0.4}, rw(100, 5.0);
  std::vector<int> iw(10, 0);
  // Every failed check is reported in order and the call returns 9 with
  // nothing changed.
  int iflag = -1;
  iw[1] = 0;
  const std::string out = test::captured([&] { dsos(f, 2, x, -1.0, 0.0, -2.0, iflag, rw, 15, iw, 4); });
  EXPECT_EQ(iflag, 9);
  EXPECT_EQ(x, (std::vector<double>{0.3, 0.4}));
  EXPECT_EQ(rw[0], 5.0);
  std::size_t at = 0;
  for (const char* piece : {"ERROR NUMBER = 2", "ERROR NUMBER = 3", "ERROR NUMBER = 4", "ERROR NUMBER = 5",
                            "ERROR NUMBER = 6"}) {
    const auto p = out.find(piece, at);
    EXPECT_NE(p, std::string::npos) << piece;
    at = p;
  }
  EXPECT_NE(out.find("SET TO IW(2) =        0"), std::string::npos);
  EXPECT_NE(out.find("LRW =       15"), std::string::npos);
  // One word short of either minimum fails; the minimum passes (N = 2: 16, 5).
  iflag = 0;
  test::captured([&] { dsos(f, 2, x, 0.0, 0.0, 0.0, iflag, rw, 15, iw, 5); });
  EXPECT_EQ(iflag, 9);
  test::captured([&] { dsos(f, 2, x, 0.0, 0.0, 0.0, iflag, rw, 16, iw, 4); });
  EXPECT_EQ(iflag, 9);
  test::captured([&] { dsos(f, 2, x, 0.0, 0.0, 0.0, iflag, rw, 16, iw, 5); });
  EXPECT_NE(iflag, 9);
}

TEST_F(Dsos, InputErrorEndsTheRunUnderTheDefaultFlag) {
  const DsosFunction f = [](std::span<const double> v, int) { return v[0]; };
  std::vector<double> x{0.3}, rw(100);
  std::vector<int> iw(10);
  int iflag = 0;
  bool stopped = false;
  const std::string out = test::captured([&] { dsos(f, 1, x, 0.0, 0.0, 0.0, iflag, rw, 7, iw, 4); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find(" ***JOB ABORT DUE TO UNRECOVERED ERROR.\n"), std::string::npos);
}

TEST_F(Dsos, IteratePrint) {
  const auto f = [](std::span<const double> v, int) { return v[0] * v[0] - 2.0; };
  const std::string quiet = test::captured([&] { run(f, {1.0}, 1e-10, 0.0, 0.0); });
  EXPECT_EQ(quiet, "");
  Outcome r;
  const std::string out = test::captured([&] { r = run(f, {1.0}, 1e-10, 0.0, 0.0, -1, -1, 1); });
  EXPECT_EQ(r.iters, 1);
  // One iterate: the residual norm of iteration 1 (|1 - 2| = 1) and the
  // variables, labelled with iteration number 0.
  EXPECT_EQ(out.substr(0, 26), "0RESIDUAL NORM = 0.10D+01\n");
  EXPECT_NE(out.find("\n SOLUTION ITERATE (  0)\n "), std::string::npos);
  EXPECT_NE(out.find("D+01\n"), std::string::npos);
}

}  // namespace
}  // namespace duvo
