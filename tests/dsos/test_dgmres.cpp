// The general GMRES driver with its options (preconditioning side, scaling,
// incomplete orthogonalisation, stop measures), its return codes, the
// Givens least-squares pieces against a dense QR, and the iteration report.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsos/dgmres.h"
#include "dsos/sparse_storage.h"
#include "dsos_blocks.h"
#include "dsos_test_util.h"
#include "sparse_oracle.h"
#include "test_systems.h"

namespace duvo {
namespace {

using test::TriadSystem;

// Jacobi preconditioner for the driver tests (a plain procedure, as the
// driver takes one).
std::vector<double> g_dinv;
void jacobi(int n, std::span<const double> r, std::span<double> z, int, std::span<const int>, std::span<const int>,
            std::span<const double>, int, std::span<const double>, std::span<const int>) {
  for (int i = 0; i < n; ++i) z[static_cast<std::size_t>(i)] = g_dinv[static_cast<std::size_t>(i)] * r[static_cast<std::size_t>(i)];
}

struct Options {
  int maxl = 15, kmp = 0, jscal = 0, jpre = -1, nrmax = 400, itol = 0;
  double tol = 1e-10;
  int lrgw_short = 0;
  int iunit = 0;
};

struct GmresRun {
  std::vector<double> x;
  int iter = -1, ierr = -9;
  double err = -1, tol = 0;
  std::vector<int> igwk;
};

// System in column format with its Jacobi preconditioner and scalings.
struct Prepared {
  TriadSystem s0, s;
  std::vector<double> sb, sx;
  explicit Prepared(TriadSystem t) : s0(t), s(std::move(t)) {
    ds2y(s.n, s.nelt(), s.ia, s.ja, s.a, 0);
    g_dinv.assign(static_cast<std::size_t>(s.n), 0.0);
    for (int j = 1; j <= s.n; ++j) g_dinv[static_cast<std::size_t>(j - 1)] = 1.0 / s.a[static_cast<std::size_t>(s.ja[j - 1] - 1)];
    // Scalings that are far from 1 but keep the problem well posed.
    for (int i = 0; i < s.n; ++i) {
      sb.push_back(std::sqrt(g_dinv[static_cast<std::size_t>(i)]) * (1.0 + 0.5 * std::sin(i)));
      sx.push_back(1.0 + 0.5 * std::cos(0.3 * i));
    }
  }
  GmresRun run(const Options& o, std::vector<double> x0 = {}) {
    GmresRun r;
    r.x = x0.empty() ? std::vector<double>(static_cast<std::size_t>(s.n), 0.0) : x0;
    r.tol = o.tol;
    r.igwk = {o.maxl, o.kmp, o.jscal, o.jpre, o.nrmax, 0, 0};
    r.igwk.resize(kGmresIgwkLength, 0);
    const int lrgw = dgmres_rgwk_length(s.n, std::min(o.maxl == 0 ? 10 : o.maxl, s.n)) - o.lrgw_short;
    std::vector<double> rgwk(static_cast<std::size_t>(lrgw + 1), 0.0);
    const std::vector<double> rw(1, 0.0);
    const std::vector<int> iw(1, 0);
    dgmres(s.n, s.b, r.x, s.nelt(), s.ia, s.ja, s.a, 0, dsmv, jacobi, o.itol, r.tol, 0, r.iter, r.err, r.ierr, o.iunit,
           sb, sx, rgwk, lrgw, r.igwk, kGmresIgwkLength, rw, iw);
    return r;
  }
};

class Dgmres : public test::XerTest {
 protected:
  void SetUp() override {
    test::XerTest::SetUp();
    dslblk.SOLN.clear();
  }
  void TearDown() override {
    dslblk.SOLN.clear();
    test::XerTest::TearDown();
  }
};

struct OptionCase {
  const char* name;
  int jpre, jscal, kmp, itol;
};

class DgmresOptions : public Dgmres, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DgmresOptions, ConvergesToTheDirectSolution) {
  const OptionCase c = GetParam();
  Prepared p(test::scharfetter_gummel(20, 18, 4.0));
  const std::vector<double> xd = test::direct_solve(p.s0);
  if (c.itol == 11) dslblk_set_solution(xd);
  Options o;
  o.jpre = c.jpre;
  o.jscal = c.jscal;
  o.kmp = c.kmp;
  o.itol = c.itol;
  const GmresRun r = p.run(o);
  ASSERT_EQ(r.ierr, 0) << c.name << ": iter " << r.iter << " err " << r.err;
  EXPECT_LE(r.err, o.tol);
  EXPECT_LT(test::relative_difference(r.x, xd), 1e-6) << c.name;
  EXPECT_EQ(r.igwk[6] > 0, c.jpre != 0) << "preconditioner solves";
  EXPECT_EQ(r.igwk[5], dgmres_rgwk_length(p.s.n, 15));
  if (c.itol == 1 && c.jscal == 0) {
    // Measure 1 is the true relative residual of the final iterate.
    EXPECT_NEAR(r.err, test::relative_residual(p.s0, r.x), 1e-3 * r.err + 1e-15);
  }
  if (c.itol == 11 && c.jscal == 0) {
    EXPECT_NEAR(r.err, test::relative_difference(r.x, xd), 1e-3 * r.err + 1e-15);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, DgmresOptions,
    ::testing::Values(OptionCase{"LeftEstimate", -1, 0, 0, 0}, OptionCase{"LeftResidual", -1, 0, 0, 2},
                      OptionCase{"RightTrueResidual", 1, 0, 0, 1}, OptionCase{"NoPreconditioner", 0, 0, 0, 1},
                      OptionCase{"IncompleteOrthEstimate", -1, 0, 4, 0},
                      OptionCase{"IncompleteOrthResidual", -1, 0, 4, 2},
                      OptionCase{"IncompleteOrthRight", 1, 0, 5, 1}, OptionCase{"ScaledBothRight", 1, 3, 0, 1},
                      OptionCase{"ScaledBothLeft", -1, 3, 0, 0}, OptionCase{"ScaledIncompleteLeft", -1, 3, 6, 2},
                      OptionCase{"RelativeChangeRight", 1, 0, 0, 3}, OptionCase{"RelativeChangeLeft", -1, 0, 0, 3},
                      OptionCase{"TrueErrorLeft", -1, 0, 0, 11}, OptionCase{"TrueErrorScaledRight", 1, 1, 0, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dgmres, RestartLimitStallAndRefusedSettings) {
  Prepared p(test::scharfetter_gummel(20, 20, 8.0));
  Options o;
  o.maxl = 5;
  o.nrmax = 2;
  o.tol = 1e-14;
  const GmresRun r1 = p.run(o);
  EXPECT_EQ(r1.ierr, 1);
  EXPECT_EQ(r1.iter, 15);  // (NRMAX + 1) cycles of MAXL steps

  o.nrmax = -1;  // no restart
  EXPECT_EQ(p.run(o).iter, 5);

  // Zero NRMAX and MAXL mean 10 each.
  o.nrmax = 0;
  o.maxl = 0;
  const GmresRun r0 = p.run(o);
  EXPECT_EQ(r0.iter, 110);
  EXPECT_EQ(r0.ierr, 1);

  Options bad;
  for (const auto& [itol, jpre] : std::vector<std::pair<int, int>>{{1, -1}, {2, 0}, {2, 1}, {-1, 0}, {4, -1}, {11, -1}}) {
    bad.itol = itol;
    bad.jpre = jpre;
    bad.tol = 1e-7;
    const GmresRun r = p.run(bad);  // ITOL 11: no true solution stored
    EXPECT_EQ(r.ierr, -2) << "ITOL " << itol << " JPRE " << jpre;
    EXPECT_EQ(r.err, 1e-7);
  }
  Options shortw;
  shortw.lrgw_short = 1;
  shortw.tol = 0.0;
  const GmresRun rs = p.run(shortw);
  EXPECT_EQ(rs.ierr, -1);
  EXPECT_EQ(rs.err, 500.0 * std::ldexp(1.0, -53));
  EXPECT_EQ(rs.igwk[5], dgmres_rgwk_length(p.s.n, 15));

  // A cycle that cannot lower the residual (a tolerance of zero measure on
  // a residual already at rounding level) stalls with code 2 or reaches the
  // limit; it never runs on without bound.
  Options deep;
  deep.tol = -1.0;
  deep.nrmax = 50;
  const GmresRun rd = p.run(deep);
  EXPECT_TRUE(rd.ierr == 1 || rd.ierr == 2) << rd.ierr;
  EXPECT_LE(rd.iter, 51 * 15);
}

TEST_F(Dgmres, ZeroRightHandSideAndZeroResidualUnderEveryMeasure) {
  for (const auto& [itol, jpre] : std::vector<std::pair<int, int>>{{0, -1}, {1, 1}, {2, -1}, {3, 1}}) {
    Prepared p(test::poisson5(6, 6));
    std::fill(p.s.b.begin(), p.s.b.end(), 0.0);
    Options o;
    o.itol = itol;
    o.jpre = jpre;
    const GmresRun r = p.run(o, std::vector<double>(static_cast<std::size_t>(p.s.n), 2.0));
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.iter, 0);
    EXPECT_EQ(r.err, 0.0);
    for (double v : r.x) EXPECT_EQ(v, 0.0);
  }
  // True-error measure with the exact answer as the start: zero residual,
  // no search direction, no division by its zero norm.
  Prepared p(test::poisson5(5, 4));
  const std::vector<double> xd = test::direct_solve(p.s0);
  std::vector<double> ax(xd.size());
  dsmv(p.s.n, xd, ax, p.s.nelt(), p.s.ia, p.s.ja, p.s.a, 0);
  p.s.b = ax;  // b = A xd exactly as the product computes it
  dslblk_set_solution(std::vector<double>(xd.size(), 1.0));
  Options o;
  o.itol = 11;
  const GmresRun r = p.run(o, xd);
  EXPECT_EQ(r.iter, 0);
  EXPECT_EQ(r.x, xd);
  EXPECT_TRUE(std::isfinite(r.err));
}

TEST_F(Dgmres, GivensLeastSquaresMatchesDenseQr) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (const int n : {1, 2, 5, 9}) {
    const int ld = n + 1;
    std::vector<double> hes(static_cast<std::size_t>(ld * n), 0.0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i <= j + 1; ++i) hes[static_cast<std::size_t>(i + j * ld)] = u(gen);
    std::vector<double> rhs(static_cast<std::size_t>(ld));
    for (double& r : rhs) r = u(gen);

    // From scratch, and column by column as a cycle builds it.
    std::vector<double> h1 = hes, h2(hes.size(), 0.0), q1(static_cast<std::size_t>(2 * n)), q2(q1.size());
    int info = -1;
    dheqr(h1, ld, n, q1, info, 1);
    EXPECT_EQ(info, 0);
    for (int k = 1; k <= n; ++k) {
      for (int i = 0; i <= k; ++i) h2[static_cast<std::size_t>(i + (k - 1) * ld)] = hes[static_cast<std::size_t>(i + (k - 1) * ld)];
      dheqr(h2, ld, k, q2, info, k == 1 ? 1 : k);
      EXPECT_EQ(info, 0);
    }
    for (std::size_t k = 0; k < q1.size(); ++k) EXPECT_NEAR(q1[k], q2[k], 1e-14);

    std::vector<double> y = rhs;
    dhels(h1, ld, n, q1, y);
    const std::vector<double> ye = test::least_squares(ld, n, hes, rhs);
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(y[static_cast<std::size_t>(i)], ye[static_cast<std::size_t>(i)], 1e-10) << "n " << n << " i " << i;
    // The residual norm is the last rotated component.
    double residual = 0.0;
    for (int i = 0; i < ld; ++i) {
      double hy = -rhs[static_cast<std::size_t>(i)];
      for (int j = 0; j < n; ++j) hy += hes[static_cast<std::size_t>(i + j * ld)] * ye[static_cast<std::size_t>(j)];
      residual += hy * hy;
    }
    EXPECT_NEAR(std::fabs(y[static_cast<std::size_t>(n)]), std::sqrt(residual), 1e-12);
  }
  // A zero diagonal of the factor is reported by its index.
  std::vector<double> hz{0.0, 0.0};
  std::vector<double> qz(2);
  int info = 0;
  dheqr(hz, 2, 1, qz, info, 1);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(qz[0], 1.0);
  EXPECT_EQ(qz[1], 0.0);
}

TEST_F(Dgmres, OrthogonalisationRepeatsOnlyWhenAlmostNothingIsLeft) {
  const int n = 4;
  std::vector<double> v(static_cast<std::size_t>(n * 3), 0.0);
  v[0] = 1.0;      // V(.,1) = e1
  v[n + 1] = 1.0;  // V(.,2) = e2
  std::vector<double> hes(3 * 2, 0.0);
  double snormw = 0;
  // Mostly in the span of e1, e2: a second pass.
  std::vector<double> vnew{1.0, 0.5, 1e-15, 0.0};
  dorth(vnew, v, hes, n, 2, 3, 2, snormw);
  EXPECT_EQ(hes[3], 1.0);  // HES(1,2)
  EXPECT_EQ(hes[4], 0.5);  // HES(2,2)
  EXPECT_DOUBLE_EQ(snormw, 1e-15);
  EXPECT_EQ(vnew[0], 0.0);
  EXPECT_EQ(vnew[1], 0.0);
  // KMP = 1: only the newest vector is used.
  std::vector<double> w{1.0, 2.0, 2.0, 0.0};
  std::vector<double> h2(3 * 2, 0.0);
  dorth(w, v, h2, n, 2, 3, 1, snormw);
  EXPECT_EQ(h2[3], 0.0);
  EXPECT_EQ(h2[4], 2.0);
  EXPECT_DOUBLE_EQ(snormw, std::sqrt(5.0));
}

TEST_F(Dgmres, StopTestBoundaryAndNotANumber) {
  const std::vector<double> none(4, 0.0);
  int nmsl = 0;
  double err = 0;
  std::vector<double> r(4, 0.0), z(4), dz(4), xl(4);
  const auto test0 = [&](double rnrm, double bnrm, double tol) {
    return isdgmr(4, none, none, xl, 0, {}, {}, {}, 0, jacobi, nmsl, 0, tol, 0, 3, err, 0, r, z, dz, {}, {}, rnrm,
                  bnrm, {}, {}, 0, 1, 1, 1, 2, none, none, 1.0, 1.0, 1.0, none, -1);
  };
  EXPECT_EQ(test0(1.0, 4.0, 0.25), 1);  // equal passes
  EXPECT_EQ(err, 0.25);
  EXPECT_EQ(test0(1.0, 4.0, std::nextafter(0.25, 0.0)), 0);
  EXPECT_EQ(test0(std::numeric_limits<double>::quiet_NaN(), 4.0, 1.0), 0);

  // Measure 3: among equal largest ratios the lowest index; the line only
  // for a positive unit.
  std::vector<double> x{1.0, 2.0, 4.0, 1.0};
  std::vector<double> res{0.5, 1.0, 1.0, 0.5};
  const auto test3 = [&](int iunit) {
    std::vector<double> rr = res;
    return isdgmr(4, none, x, xl, 0, {}, {}, {}, 0, jacobi, nmsl, 3, 0.6, 0, 7, err, iunit, rr, z, dz, {}, {}, 1.0,
                  1.0, {}, {}, 0, 1, 0, 1, 2, none, none, 1.0, 1.0, 1.0, none, -1);
  };
  std::string out = test::captured([&] { EXPECT_EQ(test3(6), 1); });
  EXPECT_EQ(err, 0.5);
  EXPECT_EQ(out, "  ITER =     7 IELMAX =     1 |R(IELMAX)/X(IELMAX)| =  0.50000D+00\n");
  out = test::captured([&] { test3(-6); });
  EXPECT_EQ(out, "");
}

TEST_F(Dgmres, IterationReportLayout) {
  Prepared p(test::poisson5(5, 5));
  Options o;
  o.maxl = 10;
  o.iunit = 6;
  o.tol = 1e-3;
  GmresRun r;
  const std::string out = test::captured([&] { r = p.run(o); });
  ASSERT_EQ(r.ierr, 0);
  ASSERT_LT(r.iter, 10) << "one cycle expected";
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; (b = out.find('\n', a)) != std::string::npos; a = b + 1) lines.push_back(out.substr(a, b - a));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(r.iter + 3)) << out;
  EXPECT_EQ(lines[0], " Generalized Minimum Residual( 10 10) for N, ITOL =    25    0");
  EXPECT_EQ(lines[1], " ITER   Natural Err Est   Error Estimate");
  EXPECT_EQ(lines[2], "    0    0.1000000D+01    0.1000000D+01");
  // Every line: the step, then two equal columns for measure 0.
  for (std::size_t k = 2; k < lines.size(); ++k) {
    ASSERT_EQ(lines[k].size(), 39u) << lines[k];
    EXPECT_EQ(std::stoi(lines[k].substr(1, 4)), static_cast<int>(k - 2));
    EXPECT_EQ(lines[k].substr(6, 16), lines[k].substr(23, 16));
  }
}

}  // namespace
}  // namespace duvo
