// The copied factors' solve with the transpose of a KLU-factored matrix: the
// same solution as KLU's own transposed solve, and a small residual, on
// systems that pivot away from the diagonal and split into blocks with
// entries between them, for each scaling and pivot threshold.
#include <gtest/gtest.h>
#include <suitesparse/klu.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "solverlink/transposed_lu.h"

namespace duvo {
namespace {

// Compressed rows of an n x n matrix A: blocks of `block` unknowns coupled
// within, each row also reaching a few unknowns of later blocks only (so the
// block triangular form has entries off its diagonal blocks), and weak
// diagonals every third row (`weak` times the others: partial pivoting at
// KLU's usual threshold moves rows).
struct Rows {
  int n = 0;
  std::vector<int> ptr, col;
  std::vector<double> val;
};

Rows test_matrix(int n, int block, double weak, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Rows a;
  a.n = n;
  a.ptr.push_back(0);
  for (int i = 0; i < n; ++i) {
    const int b0 = i / block * block, b1 = std::min(n, b0 + block);
    std::vector<std::pair<int, double>> row;
    for (int j = b0; j < b1; ++j)
      if (j == i || u(gen) > 0.2) row.emplace_back(j, j == i ? (i % 3 == 0 ? weak : 4.0) * (1.5 + u(gen)) : u(gen));
    for (int k = 0; k < 2 && b1 < n; ++k) row.emplace_back(b1 + static_cast<int>(gen() % (n - b1)), u(gen));
    std::sort(row.begin(), row.end());
    row.erase(std::unique(row.begin(), row.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
              row.end());
    for (const auto& [j, v] : row) {
      a.col.push_back(j);
      a.val.push_back(v * std::pow(10.0, i % 5 - 2));  // rows of different sizes: the scaling matters
    }
    a.ptr.push_back(static_cast<int>(a.col.size()));
  }
  return a;
}

// The solve on the copied rows written plainly: each row's sum in four
// running sums, entry 4m + l of the row in sum l, the entries after the last
// full group of four in sum 0, added as (0 + 1) + (2 + 3).
double plain_row_sum(const std::vector<int>& idx, const std::vector<double>& v, int first, int last,
                     const std::vector<double>& y) {
  double s[4] = {0.0, 0.0, 0.0, 0.0};
  const int full = first + (last - first) / 4 * 4;
  for (int e = first; e < last; ++e) s[e < full ? (e - first) % 4 : 0] += v[e] * y[idx[e]];
  return (s[0] + s[1]) + (s[2] + s[3]);
}

std::vector<double> plain_solve(const TransposedLu& t, const std::vector<double>& b) {
  std::vector<double> y(t.n), z(t.n);
  for (int k = 0; k < t.n; ++k) y[k] = b[t.q[k]];
  for (std::size_t blk = 0; blk + 1 < t.block.size(); ++blk) {
    const int k1 = t.block[blk], k2 = t.block[blk + 1];
    for (int k = k1; k < k2; ++k)
      y[k] = (y[k] - plain_row_sum(t.fwd_idx, t.fwd_val, t.fwd_ptr[k], t.fwd_ptr[k + 1], y)) * t.inv_diag[k];
    for (int k = k2 - 1; k >= k1; --k) y[k] -= plain_row_sum(t.back_idx, t.back_val, t.back_ptr[k], t.back_ptr[k + 1], y);
  }
  for (int k = 0; k < t.n; ++k) z[t.p[k]] = y[k] * t.inv_scale[k];
  return z;
}

struct Case {
  int block, scale, btf;
  double tol, weak;
};

class TransposedLuSolve : public testing::TestWithParam<Case> {};

TEST_P(TransposedLuSolve, MatchesKluAndSolvesTheSystem) {
  const Case c = GetParam();
  const Rows a = test_matrix(90, c.block, c.weak, 7);
  klu_common common;
  klu_defaults(&common);
  common.scale = c.scale;
  common.btf = c.btf;
  common.tol = c.tol;
  // A's compressed rows are the compressed columns of M = A^T.
  auto* ptr = const_cast<int*>(a.ptr.data());
  auto* col = const_cast<int*>(a.col.data());
  klu_symbolic* symbolic = klu_analyze(a.n, ptr, col, &common);
  ASSERT_NE(symbolic, nullptr);
  klu_numeric* numeric = klu_factor(ptr, col, const_cast<double*>(a.val.data()), symbolic, &common);
  ASSERT_NE(numeric, nullptr);
  if (c.btf && c.block < a.n) {
    EXPECT_GT(symbolic->nblocks, 1);
    EXPECT_GT(numeric->nzoff, 0) << "entries between the blocks";
  }
  const auto n = static_cast<std::size_t>(a.n);
  std::vector<int> lp(n + 1), up(n + 1), fp(n + 1), li(numeric->lnz), ui(numeric->unz),
      fi(std::max(numeric->nzoff, 1)), p(n), q(n), r(static_cast<std::size_t>(symbolic->nblocks) + 1);
  std::vector<double> lx(li.size()), ux(ui.size()), fx(fi.size()), rs(n);
  ASSERT_TRUE(klu_extract(numeric, symbolic, lp.data(), li.data(), lx.data(), up.data(), ui.data(), ux.data(),
                          fp.data(), fi.data(), fx.data(), p.data(), q.data(), rs.data(), r.data(), &common));
  int moved = 0;
  for (std::size_t k = 0; k < n; ++k) moved += p[k] != q[k];
  if (c.tol > 1e-4) {
    EXPECT_GT(moved, 0) << "rows pivoted off the diagonal";
  }

  TransposedLu t;
  ASSERT_TRUE(transposed_lu_build({a.n, symbolic->nblocks, lp, li, up, ui, fp, fi, p, q, r, lx, ux, fx, rs}, t));
  std::vector<double> b(n), klu_x(n), x(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::sin(1.0 + static_cast<double>(i));
  klu_x = b;
  ASSERT_TRUE(klu_tsolve(symbolic, numeric, a.n, 1, klu_x.data(), &common));
  x = b;
  transposed_lu_solve(t, x);

  double diff = 0.0, size = 0.0, res = 0.0, anorm = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    diff = std::max(diff, std::abs(x[i] - klu_x[i]));
    size = std::max(size, std::abs(klu_x[i]));
    double ri = b[i], row = 0.0;
    for (int e = a.ptr[i]; e < a.ptr[i + 1]; ++e) {
      ri -= a.val[e] * x[static_cast<std::size_t>(a.col[e])];
      row += std::abs(a.val[e]);
    }
    res = std::max(res, std::abs(ri));
    anorm = std::max(anorm, row);
  }
  EXPECT_LT(diff, 1e-10 * size);
  double bnorm = 0.0;
  for (double v : b) bnorm = std::max(bnorm, std::abs(v));
  EXPECT_LT(res / (anorm * size + bnorm), 1e-13) << "backward error of A x = b";
  // A second solve on the same copy gives the same answer (the work vector
  // carries nothing over), and so does the solve from a separate right-hand
  // side.
  std::vector<double> again = b;
  transposed_lu_solve(t, again);
  EXPECT_EQ(again, x);
  std::vector<double> apart(n, std::nan(""));
  transposed_lu_solve(t, b, apart);
  EXPECT_EQ(apart, x);
  // The same arithmetic as the plain form of the solve, bit for bit.
  EXPECT_EQ(plain_solve(t, b), x);
  klu_free_numeric(&numeric, &common);
  klu_free_symbolic(&symbolic, &common);
}

INSTANTIATE_TEST_SUITE_P(ScalingBlocksPivots, TransposedLuSolve,
                         testing::Values(Case{6, 2, 1, 0.001, 1e-5}, Case{6, 1, 1, 0.001, 1e-5},
                                         Case{6, 0, 1, 0.001, 1e-5}, Case{6, 2, 0, 0.001, 1e-5},
                                         Case{6, 2, 1, 1e-6, 0.3}, Case{90, 2, 1, 0.001, 1e-5}));

// A factor whose U has a zero diagonal cannot be copied.
TEST(TransposedLuSolve, ZeroPivotRefused) {
  const std::vector<int> lp{0, 1, 2}, li{0, 1}, up{0, 1, 2}, ui{0, 0}, fp{0, 0, 0}, fi{0}, p{0, 1}, q{0, 1}, r{0, 2};
  const std::vector<double> lx{1.0, 1.0}, ux{2.0, 3.0}, fx{0.0}, rs{1.0, 1.0};
  TransposedLu t;
  EXPECT_FALSE(transposed_lu_build({2, 1, lp, li, up, ui, fp, fi, p, q, r, lx, ux, fx, rs}, t));
}

}  // namespace
}  // namespace duvo
